/*
  Host accounting database (SIRCA), one file per exercise year: the tables,
  views and procedure that this program reads and writes.

  The database is created with DEFAULT CHARACTER SET WIN1252 (SQL dialect 3);
  this script creates only the objects, not the database itself.

  Conventions:
  - money: NUMERIC(15,2); stored trial balance (CONPLA_TCE_MES): NUMERIC(18,4);
  - account codes of the audit-court chart (BALCO, N1..N10, BALCO_TCE): digits
    only, 15 significant characters, columns up to 18;
  - "S"/"N" flags and short type codes: CHAR;
  - entity keys (EMPRESA, UG): whole numbers; audit-court codes (CODAUDESP):
    whole numbers;
  - classification codes of the budget (PODER, ORGAO, UNIDADE, FUNCAO,
    SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA ...): fixed-width digit texts;
  - only key columns are NOT NULL; every other column is nullable, so that
    rows can be inserted with only some columns;
  - no foreign keys: the export must be able to read inconsistent host data.
*/

/* ==================================================================== */
/* Installation                                                         */
/* ==================================================================== */

-- The single row describing the installed municipality and exercise.
CREATE TABLE CADCLI (
    CGC                 VARCHAR(18),      -- CNPJ of the municipality
    CLNT1               VARCHAR(100),     -- entity (client) name
    ENDERE              VARCHAR(100),     -- address, printed in report headers
    EST                 CHAR(2),          -- state ("RO")
    MEXER               CHAR(4),          -- exercise year as text, e.g. '2011'
    EMPRESA             INTEGER,          -- entity key of the host client
    TRAVA               DATE,             -- lock of the monthly routine
    TRAVADIARIO         DATE,             -- daily lock
    TRAVAFINAL          DATE,             -- final lock
    BLOQBANCO           CHAR(1),          -- 'S' = database blocked for maintenance
    BLOQNOME            VARCHAR(50),      -- user who blocked it
    BLOQMSG             VARCHAR(255),     -- message of that user
    CONCEMP_NEMPGSIGAP  CHAR(1)           -- 'S' = put entity key into commitment numbers
);

/* ==================================================================== */
/* Audit log                                                            */
/* ==================================================================== */

CREATE GENERATOR GEN_LOG_ID;

CREATE TABLE LOG (
    ID                  INTEGER NOT NULL, -- filled by trigger when omitted
    USUARIO             VARCHAR(30),
    DATA                DATE,
    HORA                TIME,
    ACAO                VARCHAR(30),      -- e.g. 'ALT. TRAVA CONTAB.'
    TIPO                VARCHAR(10),      -- e.g. 'SIGAP'
    CODIGO              VARCHAR(100),     -- e.g. 'NEW:31/05/2011, OLD:30/04/2011'
    CONSTRAINT PK_LOG PRIMARY KEY (ID)
);

/* ==================================================================== */
/* Entities, bodies, budget units, report logo                          */
/* ==================================================================== */

CREATE TABLE TABEMPRESA (
    EMPRESA             INTEGER NOT NULL, -- entity key (1, 2, ...; shown '01')
    NOME                VARCHAR(100),     -- entity name ('PREFEITURA ...', 'CAMARA ...')
    CODAUDESP           INTEGER,          -- entity code at the audit court
    CGC                 VARCHAR(18),      -- CNPJ of the entity
    NEMP                CHAR(1),          -- 'T' = entity has its own commitment numbering
    TIPO                SMALLINT,         -- entity type: 1 executive, 2 legislative, 8 ...
    GERA_AUDESP         CHAR(1),          -- 'S'/'N'
    CODIF               INTEGER,          -- supplier code (DESFOR) of the entity itself
    CONSTRAINT PK_TABEMPRESA PRIMARY KEY (EMPRESA)
);

-- Budget bodies ("orgaos" of the audit court).
CREATE TABLE TABPODER (
    PODER               CHAR(2) NOT NULL,
    NOME                VARCHAR(100),
    CONSTRAINT PK_TABPODER PRIMARY KEY (PODER)
);

-- Budget units within a body.
CREATE TABLE TABORGAO (
    PODER               CHAR(2) NOT NULL,
    ORGAO               CHAR(2) NOT NULL,
    NOME                VARCHAR(100),
    CODAUDESP           INTEGER,          -- audit-court identifier of the unit
    CONSTRAINT PK_TABORGAO PRIMARY KEY (PODER, ORGAO)
);

-- Budget locations (body, unit, sub-unit) with their six-digit code.
CREATE TABLE TABUNIDADE (
    CODLO               VARCHAR(7) NOT NULL, -- PODER || ORGAO || UNIDADE
    PODER               CHAR(2),
    ORGAO               CHAR(2),
    UNIDADE             CHAR(2),
    NOME                VARCHAR(100),
    CONSTRAINT PK_TABUNIDADE PRIMARY KEY (CODLO)
);

-- Report logo.
CREATE TABLE LOGO (
    LOGO                BLOB SUB_TYPE BINARY,
    MOSTRA              CHAR(1)           -- 'S' = print the logo
);

/* ==================================================================== */
/* Budget classification and sources of funds                           */
/* ==================================================================== */

CREATE TABLE TABFUNCAO (
    FUNCAO              CHAR(2) NOT NULL,
    NOME                VARCHAR(100),
    CONSTRAINT PK_TABFUNCAO PRIMARY KEY (FUNCAO)
);

CREATE TABLE TABSUBFUNCAO (
    SUBFUNCAO           CHAR(3) NOT NULL,
    NOME                VARCHAR(100),
    CONSTRAINT PK_TABSUBFUNCAO PRIMARY KEY (SUBFUNCAO)
);

CREATE TABLE TABPROGRAMA (
    PROGRAMA            CHAR(4) NOT NULL,
    NOME                VARCHAR(100),
    CONSTRAINT PK_TABPROGRAMA PRIMARY KEY (PROGRAMA)
);

-- Projects / activities / special operations.
CREATE TABLE TABPROJATIV (
    PROJATIV            CHAR(4) NOT NULL,
    NOME                VARCHAR(100),
    CONSTRAINT PK_TABPROJATIV PRIMARY KEY (PROJATIV)
);

CREATE TABLE TABACAO (
    ACAO                CHAR(4) NOT NULL,
    NOME                VARCHAR(100),
    CONSTRAINT PK_TABACAO PRIMARY KEY (ACAO)
);

-- Economic categories of expense, code c.g.mm.ee.dd.
CREATE TABLE TABCATEC (
    CATEC               VARCHAR(12) NOT NULL, -- '3.3.90.39.01'
    CATEGORIA           CHAR(1),
    GRUPO               CHAR(1),
    MODALIDADE          CHAR(2),
    ELEMENTO            CHAR(2),
    DESDOBRO            CHAR(2),
    NOME                VARCHAR(150),
    CONSTRAINT PK_TABCATEC PRIMARY KEY (CATEC)
);

CREATE TABLE TABCATEGORIA (
    CATEGORIA           CHAR(1) NOT NULL,
    NOME                VARCHAR(100),
    CONSTRAINT PK_TABCATEGORIA PRIMARY KEY (CATEGORIA)
);

CREATE TABLE TABGRUPO (
    CATEGORIA           CHAR(1) NOT NULL,
    GRUPO               CHAR(1) NOT NULL,
    NOME                VARCHAR(100),
    CONSTRAINT PK_TABGRUPO PRIMARY KEY (CATEGORIA, GRUPO)
);

CREATE TABLE TABMODALIDADE (
    MODALIDADE          CHAR(2) NOT NULL,
    NOME                VARCHAR(100),
    CONSTRAINT PK_TABMODALIDADE PRIMARY KEY (MODALIDADE)
);

CREATE TABLE TABELEMENTO (
    ELEMENTO            CHAR(2) NOT NULL,
    NOME                VARCHAR(100),
    CONSTRAINT PK_TABELEMENTO PRIMARY KEY (ELEMENTO)
);

-- Budget parameters (one row): credit percentage and budget law.
CREATE TABLE PARAMORC (
    PERCE               NUMERIC(15,2),    -- percentage for additional credits
    LEI                 VARCHAR(20),      -- budget law number
    DTLEI               DATE              -- budget law date
);

-- Sources of funds: use indicator, group, code, audit-court detail.
CREATE TABLE FONINDUSO (
    FONINDUSO           INTEGER NOT NULL,
    DESCRICAO           VARCHAR(255),
    CONSTRAINT PK_FONINDUSO PRIMARY KEY (FONINDUSO)
);

CREATE TABLE FONGRUPO (
    FONGRUPO            VARCHAR(3) NOT NULL,
    FONGRUPODESC        VARCHAR(255),
    CONSTRAINT PK_FONGRUPO PRIMARY KEY (FONGRUPO)
);

CREATE TABLE FONCODIGO (
    FONCODIGO           VARCHAR(4) NOT NULL,
    FONCODIGODESC       VARCHAR(255),
    CONSTRAINT PK_FONCODIGO PRIMARY KEY (FONCODIGO)
);

CREATE TABLE FONRO (
    FONRO               INTEGER NOT NULL, -- two-digit detail code
    DESCRICAO           VARCHAR(255),
    CONSTRAINT PK_FONRO PRIMARY KEY (FONRO)
);

-- Application codes (group, code) of appropriations.
CREATE TABLE VINCODIGO (
    VINGRUPO            VARCHAR(3) NOT NULL,
    VINCODIGO           VARCHAR(3) NOT NULL,
    TIPO                CHAR(1),          -- 'R' = ordinary resources
    CONSTRAINT PK_VINCODIGO PRIMARY KEY (VINGRUPO, VINCODIGO)
);

/* ==================================================================== */
/* Expense: appropriations, commitments, liquidations, payments         */
/* ==================================================================== */

-- Appropriations ("fichas"). EXTRA = 'N': budget ficha; EXTRA = 'S':
-- extra-budget ficha, among which BALCO LIKE '3211%' carry restos a pagar.
CREATE TABLE DESDIS (
    FICHA               INTEGER NOT NULL,
    EMPRESA             INTEGER,          -- entity key (TABEMPRESA)
    EXTRA               CHAR(1),          -- 'S'/'N'
    BALCO               VARCHAR(18),      -- host account of the ficha
    BALCO_TCE           VARCHAR(18),      -- audit-court account
    TIPO                CHAR(2),          -- 'PR' = social-security ficha
    PODER               CHAR(2),          -- body
    ORGAO               CHAR(2),          -- unit
    UNIDADE             CHAR(2),          -- sub-unit
    CODLO               VARCHAR(7),       -- PODER || ORGAO || UNIDADE
    FUNCAO              CHAR(2),
    SUBFUNCAO           CHAR(3),
    PROGRAMA            CHAR(4),
    PROJATIV            CHAR(4),
    CFPRO               VARCHAR(21),      -- functional classification 99.999.9999.9999.9999
    CATEGORIA           CHAR(1),
    GRUPO               CHAR(1),
    MODALIDADE          CHAR(2),
    ELEMENTO            CHAR(2),
    DESDOBRO            CHAR(2),
    CATEC               VARCHAR(12),      -- '3.3.90.39.01'
    FONINDUSO           INTEGER,
    FONGRUPO            VARCHAR(3),
    FONCODIGO           VARCHAR(4),
    FONRO               INTEGER,
    VINGRUPO            VARCHAR(3),
    VINCODIGO           VARCHAR(3),
    DOTAC               NUMERIC(15,2),    -- initial appropriation
    CREDITO             CHAR(2),          -- kind of credit: 'ES' special, 'EX' extraordinary
    ESPECIAL            CHAR(2),          -- 'OR' ordinary, 'ES' special, 'EX' extraordinary
    CONSTRAINT PK_DESDIS PRIMARY KEY (FICHA)
);

-- Suppliers / creditors.
CREATE TABLE DESFOR (
    CODIF               INTEGER NOT NULL,
    NOME                VARCHAR(100),
    INSMF               VARCHAR(18),      -- CNPJ or CPF, possibly with separators
    CODTIP              CHAR(2),          -- '01' legal person (CNPJ), '02' natural person (CPF)
    INEST               VARCHAR(20),      -- state registration
    ENDER               VARCHAR(100),     -- address
    CEPCI               VARCHAR(50),      -- city
    UF                  CHAR(2),
    CEP                 VARCHAR(10),
    TELEF               VARCHAR(20),
    FAX                 VARCHAR(20),
    CONSTRAINT PK_DESFOR PRIMARY KEY (CODIF)
);

-- Agreements ("convenios").
CREATE TABLE CADCONV (
    CONVENIO            INTEGER NOT NULL,
    NUMCONV             VARCHAR(15),      -- agreement number as sent to the audit court
    CONSTRAINT PK_CADCONV PRIMARY KEY (CONVENIO)
);

CREATE GENERATOR GEN_DESPES_PKEMP;

-- Commitment movements: commitments of the exercise, their annulments and
-- the restos a pagar carried from earlier exercises.
CREATE TABLE DESPES (
    PKEMP               INTEGER NOT NULL, -- key of the movement
    PKEMPA              INTEGER,          -- key of the commitment this movement refers to
    PKEMPR              INTEGER,          -- key of the linked FRESPA row
    FICHA               INTEGER,          -- appropriation (DESDIS)
    NEMPG               INTEGER,          -- commitment number
    NEMPGA              INTEGER,          -- number of the annulled commitment
    TPEM                CHAR(2),          -- 'OR','GL','ES','AD','EX','AN','DA','RD'
    TPEM_RESTO          CHAR(2),          -- type of the commitment a resto comes from
    REFORCO             CHAR(1),          -- 'S' = reinforcement
    DATAE               TIMESTAMP,        -- movement date
    DTLIQ               DATE,             -- set when liquidated together with the issue
    VADEM               NUMERIC(15,2),    -- value (negative for annulments)
    VAPAG               NUMERIC(15,2),    -- value paid
    ANULA               NUMERIC(15,2),    -- value annulled
    SUBEM               INTEGER,          -- sub-commitment
    SUBEMPENHADO        NUMERIC(15,2),    -- value in instalments
    CODIF               INTEGER,          -- supplier (DESFOR)
    CATEC               VARCHAR(12),      -- economic category '3.3.90.39.01'
    CATEC_ANT           VARCHAR(12),      -- prior-year economic category (restos)
    CODLO_ANT           VARCHAR(7),       -- prior-year budget location (restos)
    CFPRO_ANT           VARCHAR(21),      -- prior-year functional classification (restos)
    ANO_RESTO           SMALLINT,         -- year of the original commitment (restos)
    PRODU               VARCHAR(500),     -- history
    PROC                VARCHAR(20),      -- process number
    LICIT               VARCHAR(100),     -- procurement description
    NUMLICMOD           VARCHAR(20),      -- procurement notice number
    NUMPED              VARCHAR(20),      -- order number
    CONVENIO            INTEGER,          -- agreement (CADCONV)
    FRI                 INTEGER,          -- source of funds of a resto: use indicator
    FRG                 VARCHAR(3),       --   group
    FRC                 VARCHAR(4),       --   code
    FONRO               INTEGER,          --   audit-court detail
    VINGRUPO            VARCHAR(3),
    VINCODIGO           VARCHAR(3),
    MODALIDADE          CHAR(2),
    TIPO                CHAR(2),
    BALCO_TCE           VARCHAR(18),
    CONSTRAINT PK_DESPES PRIMARY KEY (PKEMP)
);

-- Restos a pagar register linked from DESPES.PKEMPR.
CREATE TABLE FRESPA (
    PKEMP               INTEGER NOT NULL,
    CODLO_ANT           VARCHAR(7),
    CONSTRAINT PK_FRESPA PRIMARY KEY (PKEMP)
);

-- Liquidation movements of a commitment (base table of VIEWLIQ).
-- Several rows of one commitment may share a number (NUMSUB) in dirty data,
-- hence no key on (PKEMP, NUMSUB).
CREATE TABLE DESLIQ (
    PKEMP               INTEGER,          -- commitment (DESPES.PKEMP)
    NUMSUB              INTEGER,          -- liquidation number within the commitment
    NUMSUBA             INTEGER,          -- liquidation an annulment refers to
    DATAE               DATE,             -- liquidation date
    VADEM               NUMERIC(15,2),    -- value (negative for annulments)
    PRODU               VARCHAR(500),     -- history
    DOC                 VARCHAR(100)      -- document description ('NOTA FISCAL ...', 'RECIBO')
);

-- Payment movements of a commitment.
CREATE TABLE DESSUB (
    PKEMP               INTEGER,          -- commitment (DESPES.PKEMP)
    NUMSUB              INTEGER,          -- payment number within the commitment
    NUMSUBA             INTEGER,          -- payment an annulment refers to
    NUMLIQ              INTEGER,          -- liquidation paid (DESLIQ.NUMSUB)
    DATAE               TIMESTAMP,        -- payment date
    VAPAG               NUMERIC(15,2),    -- value (negative for annulments)
    PRODU               VARCHAR(500)      -- history
);

-- Budget changes of an appropriation (supplementations, reductions).
CREATE TABLE DESALD (
    FICHA               INTEGER,
    DECRETO             INTEGER,          -- decree (CADDECRETO)
    DTLAN               DATE,
    IE                  SMALLINT,         -- origin of the change: 1..5, >5 by linked resource, 8 ...
    VALOR               NUMERIC(15,2)     -- signed: > 0 credit, < 0 reduction
);

-- Monthly expense limitation (LRF) per appropriation.
CREATE TABLE COTAS (
    FICHA               INTEGER,
    MES                 SMALLINT,
    VALOR               NUMERIC(15,2)
);

-- Bank and cash accounts.
CREATE TABLE DESCON (
    CONTA               INTEGER NOT NULL,
    EMPRESA             INTEGER,
    BALCO               VARCHAR(18),      -- host account ('3111...' = cash)
    BALCO_TCE           VARCHAR(18),      -- audit-court account of the bank account
    VINGRUPO            VARCHAR(3),
    FONINDUSO           INTEGER,
    FONGRUPO            VARCHAR(3),
    FONCODIGO           VARCHAR(4),
    FONRO               INTEGER,
    BANCO               VARCHAR(3),       -- bank number '001'
    AGENCIA             VARCHAR(10),
    CONTAC              VARCHAR(20),      -- account number
    TIPO                CHAR(2),          -- 'CM' = current account
    DTLAN               DATE,             -- registration date
    CONSTRAINT PK_DESCON PRIMARY KEY (CONTA)
);

-- Payment orders.
CREATE TABLE ORDPAG (
    ORDPG               INTEGER NOT NULL,
    COMP                CHAR(1),          -- 'S' = pays commitments
    DTPAG               DATE,
    CONSTRAINT PK_ORDPAG PRIMARY KEY (ORDPG)
);

-- Payment of a commitment -> payment order.
CREATE TABLE SUBORD (
    PKEMP               INTEGER,
    NUMSUB              INTEGER,          -- payment number (DESSUB.NUMSUB)
    ORDPG               INTEGER
);

-- Cheques of payment orders.
CREATE TABLE CHEQORD (
    CHEQORD             INTEGER NOT NULL,
    ORDPG               INTEGER,
    CONTA               INTEGER,          -- bank account (DESCON)
    CHEQN               VARCHAR(15),
    DTLAN               DATE,
    VALOR               NUMERIC(15,2),
    COMP                CHAR(1),
    DTIMP               DATE,
    TIPODOCFINAN        INTEGER,
    CONSTRAINT PK_CHEQORD PRIMARY KEY (CHEQORD)
);

CREATE GENERATOR GEN_RATEIO_PAGAMENTO_ID;

-- Apportionment of payment orders over commitments and financial documents.
CREATE TABLE RATEIO_PAGAMENTO (
    ID                  INTEGER NOT NULL,
    ITEM                INTEGER,
    EMPRESA             INTEGER,
    ORDPG               INTEGER,
    ORDPGSEQ            INTEGER,
    PKEMP               INTEGER,
    NEMPG               INTEGER,
    NUMSUB              INTEGER,          -- payment number (DESSUB.NUMSUB)
    CHEQN               VARCHAR(15),      -- financial document number
    DTLAN               DATE,
    CONTA               INTEGER,
    VALOR               NUMERIC(15,2),
    DESCO               NUMERIC(15,2),
    ANULA               NUMERIC(15,2),
    TIPODOCFINAN        INTEGER,          -- TIPO_DOC_FINANCEIRO.CODIGO
    CONSTRAINT PK_RATEIO_PAGAMENTO PRIMARY KEY (ID)
);

-- Credit orders and advance returns.
CREATE TABLE ORDCRE (
    ORDCRE              INTEGER NOT NULL,
    CONTA               INTEGER,
    DTLAN               DATE,
    NOME                VARCHAR(100),
    VALOR               NUMERIC(15,2),
    ORDPG               INTEGER,
    TRANSFENTIDADE      INTEGER,
    CHEQUE              VARCHAR(15),
    IMPORTOU            CHAR(1),
    TIPODOCFINAN        INTEGER,
    CONSTRAINT PK_ORDCRE PRIMARY KEY (ORDCRE)
);

-- Cash-book / bank reconciliation movements.
CREATE TABLE ORDCAI (
    CONTA               INTEGER,
    DTLAN               DATE,
    CHEQN               VARCHAR(15),
    CONCILIADO          CHAR(1),
    DTCONCILIA          DATE,
    NOME                VARCHAR(100),
    DEBIT               NUMERIC(15,2),
    CREDI               NUMERIC(15,2),
    NTRANSF             INTEGER,
    CHEQORD             INTEGER,
    ORDCRE              INTEGER,
    TIPODOCFINAN        INTEGER
);

/* ==================================================================== */
/* Documents                                                            */
/* ==================================================================== */

-- Supporting documents (invoices, receipts ...) of liquidation movements.
CREATE TABLE NOTA (
    PKEMP               INTEGER NOT NULL,     -- commitment (DESPES.PKEMP)
    NUMSUB              INTEGER NOT NULL,     -- liquidation (VIEWLIQ.NUMSUB)
    NOTA                VARCHAR(12) NOT NULL, -- document number, zero-padded to 12
    SERIE               VARCHAR(10),
    DTLAN               TIMESTAMP,            -- document date
    CONTROLE            VARCHAR(20),
    VALOR               DOUBLE PRECISION,
    CHAVE_NOTA          VARCHAR(50),          -- electronic invoice key
    AUTORIZANF          VARCHAR(20),          -- fiscal-note authorisation
    REQUI               VARCHAR(8),
    ICMS_DESTACADO      NUMERIC(15,2),
    ICMS_RETIDO         NUMERIC(15,2),
    ISS_DESTACADO       NUMERIC(15,2),
    INSS_DESTACADO      NUMERIC(15,2),
    SERIE_SELO          VARCHAR(2),
    NUMERO_SELO         INTEGER,
    CODIGO_CFOP         INTEGER,
    VALIDADE_NOTA       DATE,
    CONSTRAINT PK_NOTA PRIMARY KEY (PKEMP, NUMSUB, NOTA)
);

-- Financial document types (cheque, transfer ...).
CREATE TABLE TIPO_DOC_FINANCEIRO (
    CODIGO              INTEGER NOT NULL,
    DESCR               VARCHAR(100),
    REGPADRAO           CHAR(1),          -- 'S' = default option
    CONSTRAINT PK_TIPO_DOC_FINANCEIRO PRIMARY KEY (CODIGO)
);

/* ==================================================================== */
/* Revenue and decrees                                                  */
/* ==================================================================== */

-- Revenue fichas (budgeted revenue accounts). EXTRA = 'N' budget, 'S' extra-budget.
CREATE TABLE RECDIS (
    FICHA               INTEGER NOT NULL,
    EMPRESA             INTEGER,
    CODRE               VARCHAR(20),      -- host revenue code with separators
    BALCO_TCE           VARCHAR(18),      -- audit-court account ('4...' revenue, '9...' deduction)
    EXTRA               CHAR(1),
    TOTOR               NUMERIC(15,2),    -- budgeted amount
    DTREC               DATE,
    FONINDUSO           INTEGER,
    FONGRUPO            VARCHAR(3),
    FONCODIGO           VARCHAR(4),
    FONRO               INTEGER,
    CONSTRAINT PK_RECDIS PRIMARY KEY (FICHA)
);

-- Budgeted revenue of the budget law (first-year source of the LOA file).
CREATE TABLE RECORC (
    EMPRESA             INTEGER,
    CODRE               VARCHAR(20),
    TOTOR               NUMERIC(15,2),
    DTREC               DATE,
    FONINDUSO           INTEGER,
    FONGRUPO            VARCHAR(3),
    FONCODIGO           VARCHAR(4),
    FONRO               INTEGER
);

-- Revenue entries (collections).
CREATE TABLE RECEIT (
    NLANC               INTEGER NOT NULL,
    FICHA               INTEGER,          -- revenue ficha (RECDIS)
    DTREC               DATE,
    DTLAN               DATE,             -- date of the entry
    VAREC               NUMERIC(15,2),    -- amount
    CONTA               INTEGER,
    ORDCRE              INTEGER,
    HISTO               VARCHAR(500),
    CHEQUE              VARCHAR(15),
    NUMSUB              INTEGER,
    MODULO              VARCHAR(10),
    CODIF               INTEGER,
    RECEIT_BALCO        VARCHAR(18),
    CONVENIO            INTEGER,
    CONTRATO            VARCHAR(20),
    ALIENACAO           VARCHAR(20),
    DTIMPORTACAO        DATE,
    TIPODOCFINAN        INTEGER,
    CONSTRAINT PK_RECEIT PRIMARY KEY (NLANC)
);

-- Changes of the revenue forecast.
CREATE TABLE RECALP (
    FICHA               INTEGER,          -- revenue ficha (RECDIS)
    DTLAN               DATE,
    VALOR               NUMERIC(15,2)
);

-- Monthly collection forecast per revenue code.
CREATE TABLE PREREC (
    CODRE               VARCHAR(20),
    VJANEIRO            NUMERIC(15,2),
    VFEVEREIRO          NUMERIC(15,2),
    VMARCO              NUMERIC(15,2),
    VABRIL              NUMERIC(15,2),
    VMAIO               NUMERIC(15,2),
    VJUNHO              NUMERIC(15,2),
    VJULHO              NUMERIC(15,2),
    VAGOSTO             NUMERIC(15,2),
    VSETEMBRO           NUMERIC(15,2),
    VOUTUBRO            NUMERIC(15,2),
    VNOVEMBRO           NUMERIC(15,2),
    VDEZEMBRO           NUMERIC(15,2),
    TOTAL               NUMERIC(15,2)     -- annual forecast
);

-- Revenue codes.
CREATE TABLE RECTAB (
    CODRE               VARCHAR(20) NOT NULL,
    NOMRE               VARCHAR(150),
    NIVEL               SMALLINT,
    CONSTRAINT PK_RECTAB PRIMARY KEY (CODRE)
);

-- Transfers between bank accounts.
CREATE TABLE TRANSFERENCIA (
    NTRANSF             INTEGER NOT NULL,
    CONTAORIGEM         INTEGER,
    CONTADESTINO        INTEGER,
    DTLAN               DATE,
    CHEQN               VARCHAR(15),
    TIPO                CHAR(2),
    PERCE               NUMERIC(15,2),
    NOME                VARCHAR(100),
    VALOR               NUMERIC(15,2),
    MODULO              VARCHAR(10),
    LOGIN               VARCHAR(30),
    TIPODOCFINAN        INTEGER,
    CONSTRAINT PK_TRANSFERENCIA PRIMARY KEY (NTRANSF)
);

-- Transfers between entities.
CREATE TABLE TRANSFENTIDADE (
    TRANSFENTIDADE      INTEGER NOT NULL,
    CONTAORIGEM         INTEGER,
    ENTIDADEORIGEM      INTEGER,
    CONTADESTINO        INTEGER,
    ENTIDADEDESTINO     INTEGER,
    FICHARECEITA        INTEGER,
    FICHADESPESA        INTEGER,
    HISTO               VARCHAR(500),
    DTLAN               DATE,
    CHEQUE              VARCHAR(15),
    VALOR               NUMERIC(15,2),
    TIPODOCFINAN        INTEGER,
    CONSTRAINT PK_TRANSFENTIDADE PRIMARY KEY (TRANSFENTIDADE)
);

-- Budget-credit decrees.
CREATE TABLE CADDECRETO (
    DECRETO             INTEGER NOT NULL, -- decree number
    DTLAN               DATE,             -- decree date
    LEI                 VARCHAR(20),      -- authorising law
    DTLEI               DATE,
    HISTORICO           VARCHAR(500),
    CONSTRAINT PK_CADDECRETO PRIMARY KEY (DECRETO)
);

/* ==================================================================== */
/* Accounting: audit-court chart, journal, stored trial balance         */
/* ==================================================================== */

-- Audit-court chart of accounts. BALCO: 15 digits in ten levels (digit
-- groups 1,1,1,1,1,2,2,2,2,2); N1..N10: the ancestor codes, zero-filled.
CREATE TABLE CONPLA_TCE (
    BALCO               VARCHAR(18) NOT NULL,
    TITCO               VARCHAR(90),      -- title
    D_C                 CHAR(1),          -- nature 'D'/'C' (empty for synthetic accounts)
    TIPO                CHAR(1),          -- 'A' analytic, 'S' synthetic
    GRUPO               CHAR(1),          -- system: F financial, P patrimonial, C compensation, O budget
    ESPECIFIC           VARCHAR(50),
    N1                  VARCHAR(18),
    N2                  VARCHAR(18),
    N3                  VARCHAR(18),
    N4                  VARCHAR(18),
    N5                  VARCHAR(18),
    N6                  VARCHAR(18),
    N7                  VARCHAR(18),
    N8                  VARCHAR(18),
    N9                  VARCHAR(18),
    N10                 VARCHAR(18),
    CONSTRAINT PK_CONPLA_TCE PRIMARY KEY (BALCO)
);

-- Reference chart of the audit court.
CREATE TABLE PLANO_TCE (
    BALCO               VARCHAR(18) NOT NULL,
    TITCO               VARCHAR(90),
    CONSTRAINT PK_PLANO_TCE PRIMARY KEY (BALCO)
);

-- Accounting systems of the chart (F, P, C, O).
CREATE TABLE GRUPO (
    GRUPO               CHAR(1) NOT NULL,
    NOME                VARCHAR(50),
    CONSTRAINT PK_GRUPO PRIMARY KEY (GRUPO)
);

CREATE GENERATOR GEN_CONDIA_TCE_SEQUENCIA;

-- Journal of postings in the audit-court chart.
CREATE TABLE CONDIA_TCE (
    SEQUENCIA           INTEGER NOT NULL, -- posting (control) number
    UG                  INTEGER,          -- entity key (TABEMPRESA.EMPRESA)
    BALCO               VARCHAR(18),      -- account posted (CONPLA_TCE)
    DATAE               DATE,             -- posting date
    DEBIT               NUMERIC(15,2),
    CREDI               NUMERIC(15,2),
    IE                  SMALLINT,         -- < 32 ordinary, 32/33 closing, 34 finalisation
    DISCRI              VARCHAR(500),     -- history
    PKEMP               INTEGER,          -- commitment posted (DESPES)
    RECEIT              INTEGER,          -- revenue entry posted (RECEIT.NLANC)
    CONTA               INTEGER,          -- bank account posted (DESCON)
    CONSTRAINT PK_CONDIA_TCE PRIMARY KEY (SEQUENCIA)
);

-- Stored verification trial balance: one row per period, entity and account.
-- MES: -1 loaded opening, 0 opening, 1..12 months, 13 closing, 14 finalisation.
-- UG: entity key; 0 = consolidated set.
CREATE TABLE CONPLA_TCE_MES (
    MES                 SMALLINT NOT NULL,
    UG                  INTEGER NOT NULL,
    BALCO               VARCHAR(18) NOT NULL,
    SALDO_INICIAL       NUMERIC(18,4),    -- debit positive
    DEBIT               NUMERIC(18,4),
    CREDI               NUMERIC(18,4),
    SALDO_FINAL         NUMERIC(18,4),
    CONSTRAINT PK_CONPLA_TCE_MES PRIMARY KEY (MES, UG, BALCO)
);

/* ==================================================================== */
/* Planning: multi-year plan, guidelines law, budget schedule           */
/* ==================================================================== */

-- Planning laws (PPA, LDO) and their amendments.
CREATE TABLE PPA_CADASTRO (
    CODLEI              INTEGER NOT NULL,
    LEI                 VARCHAR(20),
    DTLEI               DATE,
    DTENVIO             DATE,
    DTAPROV             DATE,
    DTPUBL              DATE,
    DTINIALT            DATE,             -- start of validity of the law / amendment
    VEICPUBL            VARCHAR(100),
    JUSTIFICA           VARCHAR(500),
    TIPO_LANC           CHAR(2),
    MODULO              VARCHAR(3),       -- 'PPA' / 'LDO'
    LEI_PROJ            VARCHAR(20),
    ANOINI              SMALLINT,
    CONSTRAINT PK_PPA_CADASTRO PRIMARY KEY (CODLEI)
);

CREATE TABLE PPA_PROGRAMA (
    CODPROG             INTEGER NOT NULL,
    PROGRAMA            CHAR(4),          -- programme code
    PPA                 CHAR(1),          -- 'S' = programme of the plan
    CONSTRAINT PK_PPA_PROGRAMA PRIMARY KEY (CODPROG)
);

-- Actions of the plan with goals for its four years.
CREATE TABLE PPA_ACOES (
    CODACAO             INTEGER NOT NULL,
    CODLEI              INTEGER,
    CODPROG             INTEGER,
    EMPRESA             INTEGER,
    PODER               CHAR(2),
    ORGAO               CHAR(2),
    UNIDADE             CHAR(2),
    PROJATIV            CHAR(4),
    FUNCAO              CHAR(2),
    SUBFUNCAO           CHAR(3),
    TIPO_LANC           CHAR(2),          -- 'NV' new, 'IN' included by amendment
    META1               NUMERIC(15,2),    -- physical goals
    META2               NUMERIC(15,2),
    META3               NUMERIC(15,2),
    META4               NUMERIC(15,2),
    ANO1                NUMERIC(15,2),    -- financial goals
    ANO2                NUMERIC(15,2),
    ANO3                NUMERIC(15,2),
    ANO4                NUMERIC(15,2),
    CONSTRAINT PK_PPA_ACOES PRIMARY KEY (CODACAO)
);

-- Amendments of actions.
CREATE TABLE PPA_ACAOALT (
    CODACAO             INTEGER,
    CODLEI              INTEGER,
    SITUACAO            CHAR(2),          -- 'EX' excluded, 'AL' altered
    META1               NUMERIC(15,2),
    META2               NUMERIC(15,2),
    META3               NUMERIC(15,2),
    META4               NUMERIC(15,2),
    ANO1                NUMERIC(15,2),
    ANO2                NUMERIC(15,2),
    ANO3                NUMERIC(15,2),
    ANO4                NUMERIC(15,2)
);

-- Monthly disbursement schedule of the expense budget.
CREATE TABLE CRODES_RO (
    EMPRESA             INTEGER,
    ANO                 SMALLINT,
    PODER               CHAR(2),
    ORGAO               CHAR(2),
    UNIDADE             CHAR(2),
    CODLO               VARCHAR(7),
    FUNCAO              CHAR(2),
    SUBFUNCAO           CHAR(3),
    PROGRAMA            CHAR(4),
    PROJATIV            VARCHAR(4),       -- 'PROJ' for projects
    CATEC               VARCHAR(12),
    FONINDUSO           INTEGER,
    FONGRUPO            VARCHAR(3),
    FONCODIGO           VARCHAR(4),
    FONRO               INTEGER,
    VJANEIRO            NUMERIC(15,2),
    VFEVEREIRO          NUMERIC(15,2),
    VMARCO              NUMERIC(15,2),
    VABRIL              NUMERIC(15,2),
    VMAIO               NUMERIC(15,2),
    VJUNHO              NUMERIC(15,2),
    VJULHO              NUMERIC(15,2),
    VAGOSTO             NUMERIC(15,2),
    VSETEMBRO           NUMERIC(15,2),
    VOUTUBRO            NUMERIC(15,2),
    VNOVEMBRO           NUMERIC(15,2),
    VDEZEMBRO           NUMERIC(15,2)
);

/* ==================================================================== */
/* Indexes for the usual joins                                          */
/* ==================================================================== */

CREATE INDEX IX_DESPES_FICHA ON DESPES (FICHA);
CREATE INDEX IX_DESPES_PKEMPA ON DESPES (PKEMPA);
CREATE INDEX IX_DESPES_NEMPG ON DESPES (NEMPG);
CREATE INDEX IX_DESLIQ_PKEMP ON DESLIQ (PKEMP, NUMSUB);
CREATE INDEX IX_DESSUB_PKEMP ON DESSUB (PKEMP, NUMSUB);
CREATE INDEX IX_SUBORD_PKEMP ON SUBORD (PKEMP, NUMSUB);
CREATE INDEX IX_CHEQORD_ORDPG ON CHEQORD (ORDPG);
CREATE INDEX IX_RATEIO_PAGAMENTO_ORDPG ON RATEIO_PAGAMENTO (ORDPG);
CREATE INDEX IX_RATEIO_PAGAMENTO_PKEMP ON RATEIO_PAGAMENTO (PKEMP, NUMSUB);
CREATE INDEX IX_DESALD_FICHA ON DESALD (FICHA);
CREATE INDEX IX_COTAS_FICHA ON COTAS (FICHA);
CREATE INDEX IX_RECEIT_FICHA ON RECEIT (FICHA);
CREATE INDEX IX_RECALP_FICHA ON RECALP (FICHA);
CREATE INDEX IX_PREREC_CODRE ON PREREC (CODRE);
CREATE INDEX IX_CONDIA_TCE_BALCO ON CONDIA_TCE (BALCO);
CREATE INDEX IX_CONDIA_TCE_DATAE ON CONDIA_TCE (DATAE);
CREATE INDEX IX_CONPLA_TCE_MES_BALCO ON CONPLA_TCE_MES (BALCO);

/* ==================================================================== */
/* Views                                                                */
/* ==================================================================== */

-- Liquidation movements. A plain single-table view, so that NUMSUB and
-- NUMSUBA can be updated through it. DTLIQ repeats the liquidation date.
CREATE VIEW VIEWLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, DTLIQ, VADEM, PRODU, DOC) AS
SELECT L.PKEMP, L.NUMSUB, L.NUMSUBA, L.DATAE, L.DATAE, L.VADEM, L.PRODU, L.DOC
FROM DESLIQ L;

-- Payment movements with the commitment number and appropriation.
CREATE VIEW VIEWVAPAG (PKEMP, NEMPG, NUMSUB, DTPAG, VAPAG, FICHA) AS
SELECT S.PKEMP, D.NEMPG, S.NUMSUB, S.DATAE, S.VAPAG, D.FICHA
FROM DESSUB S
INNER JOIN DESPES D ON D.PKEMP = S.PKEMP;

/* ==================================================================== */
/* Triggers numbering rows when the key is omitted                      */
/* ==================================================================== */

SET TERM ^ ;

CREATE TRIGGER LOG_BI FOR LOG
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID IS NULL) THEN
    NEW.ID = GEN_ID(GEN_LOG_ID, 1);
END^

CREATE TRIGGER DESPES_BI FOR DESPES
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.PKEMP IS NULL) THEN
    NEW.PKEMP = GEN_ID(GEN_DESPES_PKEMP, 1);
END^

CREATE TRIGGER RATEIO_PAGAMENTO_BI FOR RATEIO_PAGAMENTO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID IS NULL) THEN
    NEW.ID = GEN_ID(GEN_RATEIO_PAGAMENTO_ID, 1);
END^

CREATE TRIGGER CONDIA_TCE_BI FOR CONDIA_TCE
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.SEQUENCIA IS NULL) THEN
    NEW.SEQUENCIA = GEN_ID(GEN_CONDIA_TCE_SEQUENCIA, 1);
END^

/* ==================================================================== */
/* Procedure                                                            */
/* ==================================================================== */

/*
  CALCULA_APAGAR: amounts still to be paid per commitment up to a date.
  For every commitment (DESPES row that is not an annulment) with movements
  up to DATA_FIM, optionally restricted to one appropriation (FICHA_P, null
  = all): committed value net of annulments, liquidated and paid values, the
  amount to pay (committed - paid) and the part of it already liquidated
  (liquidated - paid, "processed"). Only commitments with something to pay
  are returned.
*/
CREATE PROCEDURE CALCULA_APAGAR (
    DATA_FIM            DATE,
    FICHA_P             INTEGER)
RETURNS (
    PKEMP               INTEGER,
    FICHA               INTEGER,
    NEMPG               INTEGER,
    VALOR_EMPENHADO     NUMERIC(15,2),
    VALOR_LIQUIDADO     NUMERIC(15,2),
    VALOR_PAGO          NUMERIC(15,2),
    VALOR_APAGAR        NUMERIC(15,2),
    VALOR_APAGAR_PROC   NUMERIC(15,2))
AS
BEGIN
  FOR SELECT E.PKEMP, E.FICHA, E.NEMPG, COALESCE(E.VADEM, 0)
      FROM DESPES E
      WHERE (E.TPEM IS NULL OR E.TPEM NOT IN ('AN', 'DA'))
        AND (:DATA_FIM IS NULL OR CAST(E.DATAE AS DATE) <= :DATA_FIM)
        AND (:FICHA_P IS NULL OR E.FICHA = :FICHA_P)
      INTO :PKEMP, :FICHA, :NEMPG, :VALOR_EMPENHADO
  DO
  BEGIN
    /* annulments referring to the commitment */
    VALOR_EMPENHADO = VALOR_EMPENHADO + COALESCE((
        SELECT SUM(A.VADEM) FROM DESPES A
        WHERE A.PKEMPA = :PKEMP
          AND A.TPEM IN ('AN', 'DA')
          AND (:DATA_FIM IS NULL OR CAST(A.DATAE AS DATE) <= :DATA_FIM)), 0);

    VALOR_LIQUIDADO = COALESCE((
        SELECT SUM(L.VADEM) FROM VIEWLIQ L
        WHERE L.PKEMP = :PKEMP
          AND (:DATA_FIM IS NULL OR L.DATAE <= :DATA_FIM)), 0);

    VALOR_PAGO = COALESCE((
        SELECT SUM(P.VAPAG) FROM VIEWVAPAG P
        WHERE P.PKEMP = :PKEMP
          AND (:DATA_FIM IS NULL OR CAST(P.DTPAG AS DATE) <= :DATA_FIM)), 0);

    VALOR_APAGAR = VALOR_EMPENHADO - VALOR_PAGO;
    VALOR_APAGAR_PROC = VALOR_LIQUIDADO - VALOR_PAGO;

    IF (VALOR_APAGAR <> 0) THEN
      SUSPEND;
  END
END^

SET TERM ; ^

