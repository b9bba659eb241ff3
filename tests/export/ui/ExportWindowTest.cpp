#include "export/ui/ExportWindow.h"
#include "data/IniFile.h"
#include "export/ui/FakeRun.h"
#include "export/ui/Installation.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace sigap;
using namespace sigap::test;
using Outcome = ExportResult::Outcome;

namespace {

// The window shown on a host installation, its messages recorded.
struct Opened {
    // The ini tail is appended before the window is built because the window reads its VORDANE
    // settings only when it is created and shown; text added later would not be seen.
    explicit Opened(const QString& script, const QByteArray& iniTail = {}) : inst(script) {
        if (!iniTail.isEmpty()) {
            QFile ini(inst.iniPath());
            EXPECT_TRUE(ini.open(QIODevice::Append));
            ini.write(iniTail);
        }
        w = std::make_unique<ExportWindow>(inst.dm());
        w->setUserPort(&port);
        w->show();
    }

    // A missing control is reported as a non-fatal failure naming it, and the lookup result is
    // returned unchanged so the test goes on.
    template <class T> T* get(const char* name) {
        T* c = w->findChild<T*>(name);
        if (!c) ADD_FAILURE() << "no control " << name;
        return c;
    }
    // Reads the entity combo's items in their order, so a test can compare the whole list at once.
    QStringList entities() {
        QStringList items;
        auto* cb = get<QComboBox>("cbent");
        for (int i = 0; i < cb->count(); ++i)
            items << cb->itemText(i);
        return items;
    }
    QString folder() { return get<QLineEdit>("edtLocal")->text(); }
    // Automatic folders are built under the data module's VarLocalServidor, so expected folders
    // are written relative to it.
    QString base() { return inst.dm().VarLocalServidor; }
    QString fechar() { return get<QPushButton>("btFechar")->text(); }
    // Ready to run the registry group.
    void tickRegistries() {
        get<QCheckBox>("box1")->setChecked(true);
        get<QLineEdit>("EditOrgao")->setText("1");
        get<QLineEdit>("EditUnidade")->setText("2");
    }
    void gerar() { get<QPushButton>("btGerar")->click(); }

    WindowInstallation inst;
    RecordingUserPort port;
    std::unique_ptr<ExportWindow> w;
};

// The window shows a file's status as the tooltip of the first column, not as a column of its own.
QString statusOf(QTreeWidgetItem* item) {
    return item->toolTip(0);
}

// Entity 3 has no audit code, so the list stops there: entity 14 is left out even though it has
// code 99. One warning names the entity that stopped the list.
TEST(ExportWindow, FormShowListsEntitiesUntilOneWithoutAuditCode) {
    Opened o(R"(
INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('PREFEITURA MUNICIPAL DE TESTE', '2011');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'Prefeitura Municipal de Teste', 1234);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, 'Câmara Municipal de Teste', 5678);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (3, 'Fundo Municipal de Saúde', NULL);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (14, 'Instituto de Previdência', 99);
)");
    // Names are shown in upper case after the entity number padded to two digits.
    EXPECT_EQ(o.entities(), (QStringList{"01 - PREFEITURA MUNICIPAL DE TESTE",
                                         "02 - CÂMARA MUNICIPAL DE TESTE"}));
    ASSERT_EQ(o.port.shown.size(), 1);
    EXPECT_EQ(o.port.shown[0].title, "Atenção");
    EXPECT_EQ(o.port.shown[0].text, "A entidade Fundo Municipal de Saúde não possui código do TCE "
                                    "informado em seu cadastro. \r Verifique em Parâmetros, "
                                    "Config. da Entidade!");

    // The starting choices: first entity, January, nothing ticked, Normal.
    EXPECT_EQ(o.get<QComboBox>("cbent")->currentIndex(), 0);
    EXPECT_EQ(o.get<QComboBox>("CbMes")->currentText(), "01 - JANEIRO");
    EXPECT_EQ(o.get<QComboBox>("CbMes")->count(), 12);
    for (const char* g : {"box0", "box1", "box2", "box3"})
        EXPECT_FALSE(o.get<QCheckBox>(g)->isChecked()) << g;
    EXPECT_TRUE(o.get<QRadioButton>("RbRemNormal")->isChecked());
    EXPECT_TRUE(o.get<QCheckBox>("ckPastas")->isChecked());
    EXPECT_FALSE(o.get<QCheckBox>("CkBalFechado")->isVisible());
    // Automatic folder: entity number padded to three digits, then year from MEXER and the month;
    // entity 1 in January 2011 gives "001/201101/".
    EXPECT_EQ(o.folder(), o.base() + "001/201101/");
    EXPECT_EQ(o.fechar(), "Fecha&r");
}

// Each step acts on the same window and then checks the folder, the entity index and the
// closed-balance flag, so every step starts from the state the step before it left.
TEST(ExportWindow, ChoicesRecomputeTheAutomaticFolder) {
    Opened o(R"(
INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('PREFEITURA MUNICIPAL DE TESTE', '2011');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'FUNDO MUNICIPAL DE SAÚDE', 11);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, 'PREFEITURA MUNICIPAL DE TESTE', 1234);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (3, 'CÂMARA MUNICIPAL DE TESTE', 5678);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (4, 'PREVIDÊNCIA DA PREFEITURA', 44);
)");
    auto* cbent = o.get<QComboBox>("cbent");
    auto* mes = o.get<QComboBox>("CbMes");
    auto* fechado = o.get<QCheckBox>("CkBalFechado");
    struct Step {
        const char* name;
        std::function<void()> act;
        // folder is relative to base(); entity is the expected combo index; flagShown is whether
        // CkBalFechado is visible.
        const char* folder; // below VarLocalServidor
        int entity;
        bool flagShown;
    } steps[] = {
        {"shown", [] {}, "001/201101/", 0, false},
        {"entity 03", [&] { cbent->setCurrentIndex(2); }, "003/201101/", 2, false},
        {"December", [&] { mes->setCurrentIndex(11); }, "003/201112/", 2, true},
        {"balance closed", [&] { fechado->setChecked(true); }, "003/201113/", 2, true},
        {"November", [&] { mes->setCurrentIndex(10); }, "003/201111/", 2, false},
        {"Consolidada picks the last PREFEITURA",
         [&] { o.get<QRadioButton>("RbRemCons")->setChecked(true); }, "999/201111/", 3, false},
        {"December closed again",
         [&] {
             mes->setCurrentIndex(11);
             fechado->setChecked(true);
         },
         "999/201113/", 3, true},
        {"Normal keeps the entity", [&] { o.get<QRadioButton>("RbRemNormal")->setChecked(true); },
         "004/201113/", 3, true},
    };
    // SCOPED_TRACE puts the step's name on any failure inside the loop.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(o.folder(), o.base() + s.folder);
        // Recomputing the automatic folder also creates it on disk.
        EXPECT_TRUE(QDir(o.folder()).exists());
        EXPECT_EQ(cbent->currentIndex(), s.entity);
        EXPECT_EQ(fechado->isVisible(), s.flagShown);
        // Months other than December always leave the flag cleared.
        if (!s.flagShown) {
            EXPECT_FALSE(fechado->isChecked());
        }
    }

    // With no PREFEITURA entity, Consolidada falls back to index 0 and still uses folder 999.
    Opened noPrefeitura(R"(
INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('CÂMARA MUNICIPAL DE TESTE', '2011');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'CÂMARA MUNICIPAL DE TESTE', 5678);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, 'FUNDO MUNICIPAL DE SAÚDE', 11);
)");
    noPrefeitura.get<QComboBox>("cbent")->setCurrentIndex(1);
    noPrefeitura.get<QRadioButton>("RbRemCons")->setChecked(true);
    EXPECT_EQ(noPrefeitura.get<QComboBox>("cbent")->currentIndex(), 0);
    EXPECT_EQ(noPrefeitura.folder(), noPrefeitura.base() + "999/201101/");
}

// PASTAAUTOMATICA=N leaves the automatic box unticked and the folder empty. A run then refuses and
// asks the chooser once. Later month changes and a cancelled chooser leave the chosen folder
// alone; only ticking the box brings back the automatic one.
TEST(ExportWindow, ManualFolderComesOnlyFromTheChooser) {
    Opened o(kTwoEntities, "[VORDANE]\r\nPASTAAUTOMATICA=N\r\n");
    EXPECT_FALSE(o.get<QCheckBox>("ckPastas")->isChecked());
    EXPECT_TRUE(o.folder().isEmpty());

    // A run without a folder refuses and opens the chooser, which fills edtLocal.
    o.tickRegistries();
    // port.folder is the answer the recording port's chooser gives.
    o.port.folder = o.inst.dir() + "/escolhida";
    o.gerar();
    EXPECT_EQ(o.port.last(), "Local onde o Arquivo será gerado Inexistente!");
    EXPECT_EQ(o.port.folderRequests, 1);
    // The window stores the chosen folder with native separators and a trailing separator.
    const QString chosen = QDir::toNativeSeparators(o.port.folder) + QDir::separator();
    EXPECT_EQ(o.folder(), chosen);

    // Month index 4 is May. A manual folder is not recomputed from the choices.
    o.get<QComboBox>("CbMes")->setCurrentIndex(4);
    EXPECT_EQ(o.folder(), chosen);
    // An empty answer from the chooser stands for a cancelled choice.
    o.port.folder.clear(); // the chooser cancelled
    o.get<QToolButton>("sb")->click();
    EXPECT_EQ(o.folder(), chosen);

    o.get<QCheckBox>("ckPastas")->setChecked(true);
    // Ticking the box recomputes at once from the current choices: entity 1, May 2011 gives
    // "001/201105/".
    EXPECT_EQ(o.folder(), o.base() + "001/201105/");
}

// ORGAO and UNIDADE are read on show and written back on close, together with the automatic-folder
// flag. Bytes before the VORDANE section must be unchanged, so the SIRCA section the installation
// wrote survives the save.
TEST(ExportWindow, SettingsLoadedOnShowAndSavedOnClose) {
    Opened o(kTwoEntities, "[VORDANE]\r\nORGAO=3\r\nUNIDADE=07\r\nPASTAAUTOMATICA=N\r\n");
    QFile ini(o.inst.iniPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray before = ini.readAll();
    ini.close();
    auto* orgao = o.get<QLineEdit>("EditOrgao");
    auto* unidade = o.get<QLineEdit>("EditUnidade");
    EXPECT_EQ(orgao->text(), "3");
    EXPECT_EQ(unidade->text(), "07");
    EXPECT_FALSE(o.get<QCheckBox>("ckPastas")->isChecked());

    // Two digits at most, digits only.
    orgao->clear();
    // The fields take digits only and at most two of them: "a5-9" keeps "59", and "123" keeps
    // "12".
    QTest::keyClicks(orgao, "a5-9");
    unidade->clear();
    QTest::keyClicks(unidade, "123");
    EXPECT_EQ(orgao->text(), "59");
    EXPECT_EQ(unidade->text(), "12");
    o.get<QCheckBox>("ckPastas")->setChecked(true);

    o.get<QPushButton>("btFechar")->click();
    EXPECT_FALSE(o.w->isVisible());
    const IniFile saved = IniFile::load(o.inst.iniPath());
    EXPECT_EQ(saved.value("VORDANE", "ORGAO"), "59");
    EXPECT_EQ(saved.value("VORDANE", "UNIDADE"), "12");
    EXPECT_EQ(saved.value("VORDANE", "PASTAAUTOMATICA"), "S");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray after = ini.readAll();
    const qsizetype section = before.indexOf("[VORDANE]");
    // The SIRCA section written by the installation comes first, so VORDANE cannot start at offset
    // 0.
    ASSERT_GT(section, 0);
    EXPECT_EQ(after.left(section), before.left(section));
}

TEST(ExportWindow, RunFillsTheFileListAndSwitchesTheButton) {
    struct Case {
        const char* name;
        bool problem; // UNIDADEORCAMENTARIA.XML logs one
        QStringList statuses;
        QString message;
    } cases[] = {
        {"with a logged problem",
         true,
         {"Arquivo Gerado com Sucesso", "Arquivo Criado com Erros", "Arquivo Gerado com Sucesso",
          "Arquivo sem Registros"},
         "Existem Arquivos Gerados com Erro!"},
        {"clean",
         false,
         {"Arquivo Gerado com Sucesso", "Arquivo Gerado com Sucesso", "Arquivo Gerado com Sucesso",
          "Arquivo sem Registros"},
         "Arquivos Gerados com Sucesso!\rContabilidade travada até o dia "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Opened o(kTwoEntities);
        o.tickRegistries();
        struct During {
            QString button;
            bool entityEnabled = true;
            bool waitCursor = false;
        } during;
        QHash<QString, Generator> generators = registryFiles();
        generators["UnidOrc"] = fakeGenerator("UNIDADEORCAMENTARIA.XML", 3, c.problem, [&](int) {
            during.button = o.fechar();
            during.entityEnabled = o.get<QComboBox>("cbent")->isEnabled();
            during.waitCursor = QApplication::overrideCursor() &&
                                QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        });
        o.w->setRequestCustomiser([&](ExportRequest& r) {
            r.generators = generators;
            r.writtenFilesCheck = {}; // stand-ins write empty rows
        });
        // Holds the row count of each log passed to onPrintLog, so the test sees both how often it
        // was called and how big the log was.
        QList<qsizetype> printed;
        o.w->onPrintLog = [&](const RecordSet& log) { printed << log.rowCount(); };
        QSignalSpy running(o.w.get(), &ExportWindow::runningChanged);

        o.gerar();

        EXPECT_EQ(during.button, "Cancela&r");
        EXPECT_FALSE(during.entityEnabled);
        EXPECT_TRUE(during.waitCursor);
        EXPECT_EQ(o.fechar(), "Fecha&r");
        EXPECT_TRUE(o.get<QComboBox>("cbent")->isEnabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // runningChanged fires once with true when the run starts and once with false when it
        // ends.
        ASSERT_EQ(running.size(), 2);
        EXPECT_TRUE(running[0][0].toBool());
        EXPECT_FALSE(running[1][0].toBool());

        auto* list = o.get<QTreeWidget>("lstArqs");
        ASSERT_EQ(list->topLevelItemCount(), 4);
        const QStringList names{"ORGAO.XML", "UNIDADEORCAMENTARIA.XML", "FUNCAO.XML",
                                "SUBFUNCAO.XML"};
        const QStringList rows{"2", "3", "4", "0"};
        QList<QImage> pictures;
        for (int i = 0; i < 4; ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            EXPECT_EQ(item->text(0), names[i]);
            EXPECT_EQ(item->text(1), rows[i]);
            EXPECT_EQ(item->text(2), QDate::currentDate().toString("dd/MM/yyyy"));
            // The size column is a number with a comma before exactly three digits and then " Kb",
            // for example "0,512 Kb".
            EXPECT_TRUE(QRegularExpression("^\\d+,\\d{3} Kb$").match(item->text(3)).hasMatch())
                << item->text(3).toStdString();
            EXPECT_EQ(statusOf(item), c.statuses[i]);
            pictures << item->icon(0).pixmap(16, 16).toImage();
        }
        // Rows of different status show different pictures.
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
                EXPECT_EQ(pictures[i] == pictures[j], c.statuses[i] == c.statuses[j]) << i << j;
        EXPECT_EQ(QDir(o.folder()).entryList(QDir::Files).size(), 4);

        auto* p2 = o.get<QProgressBar>("p2");
        EXPECT_EQ(p2->value(), p2->maximum());
        // The progress bar ends full, its maximum being what groupSteps(1) returns.
        EXPECT_EQ(p2->maximum(), groupSteps(1));
        EXPECT_TRUE(o.port.last().startsWith(c.message)) << o.port.last().toStdString();
        // The log is printed once, with its single row, only when a problem was logged; a clean
        // run prints nothing.
        EXPECT_EQ(printed, c.problem ? QList<qsizetype>{1} : QList<qsizetype>{});
    }
}

// The folder the run wrote is validated, and the problems are listed below the
// files, apart from the run's log; the next run starts with the panel empty.
TEST(ExportWindow, TheFolderIsValidatedAfterARunApartFromItsLog) {
    // Only FUNCAO.XML is generated, and writtenFilesCheck is left in place, so the run reads its
    // own file back. The stray leiame.txt becomes the one unknown file in the folder validation.
    Opened o(kTwoEntities);
    o.tickRegistries();
    // One row with every field empty: four required fields of the layout.
    o.w->setRequestCustomiser([](ExportRequest& r) {
        r.generators = {{"funcao", fakeGenerator("FUNCAO.XML", 1)}};
    });
    // The folder is created first so the stray file can be placed in it before the run.
    QDir().mkpath(o.folder());
    QFile other(QDir(o.folder()).filePath("leiame.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    o.gerar();

    // The run read its file back as the validator does: no success, and each
    // problem is in its log too.
    EXPECT_EQ(o.w->lastResult().outcome, Outcome::WithErrors);
    EXPECT_EQ(o.w->lastResult().log.rowCount(), 4);
    auto* list = o.get<QTreeWidget>("lstValidacao");
    const QStringList fields{"funCodigoEntidade", "funMesAnoMovimento", "funExercicio",
                             "funCodigoFuncao"};
    // Then the other files of the group just run, which it did not write; of
    // the other groups, nothing is expected.
    const QStringList absent{"Orgao.xml",
                             "UnidadeOrcamentaria.xml",
                             "SubFuncao.xml",
                             "Programa.xml",
                             "ProjetoAtividadeOperacaoEspecial.xml",
                             "RubricaDespesa.xml",
                             "RecursoVinculado.xml",
                             "Credor.xml"};
    // Field problems come first, then one row per absent file of the group: 4 + 8 = 12 rows, the
    // same 12 problems the caption counts.
    ASSERT_EQ(list->topLevelItemCount(), fields.size() + absent.size());
    for (int i = 0; i < fields.size(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        EXPECT_EQ(item->text(0), "Funcao.xml");
        EXPECT_EQ(item->text(1), "1");
        EXPECT_EQ(item->text(2), fields[i]);
        EXPECT_EQ(item->text(3), "campo obrigatório vazio");
        EXPECT_FALSE(item->text(4).isEmpty());
    }
    for (int i = 0; i < absent.size(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(int(fields.size()) + i);
        EXPECT_EQ(item->text(0), absent[i]);
        EXPECT_TRUE(item->text(3).startsWith("arquivo ausente")) << item->text(3).toStdString();
    }
    const QString caption = o.get<QLabel>("lblValidacao")->text();
    EXPECT_TRUE(caption.startsWith("Validação da pasta: 12 problemas em 1 arquivo; 8 arquivos "
                                   "ausentes; 15 verificações entre arquivos não feitas; 1 "
                                   "arquivo desconhecido"))
        << caption.toStdString();

    // A run refused before it writes leaves nothing of the last validation.
    for (const char* g : {"box0", "box1", "box2", "box3"})
        o.get<QCheckBox>(g)->setChecked(false);
    o.gerar();
    EXPECT_EQ(o.w->lastResult().outcome, Outcome::Refused);
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_FALSE(o.get<QLabel>("lblValidacao")->text().contains("problemas"));
}

// Two ways to stop the same run: pressing the button while it reads Cancela&r, or closing the
// window. Both must end as Stopped with the controls restored; only closing hides the window.
TEST(ExportWindow, StopFromTheWindowDuringARun) {
    struct Case {
        const char* name;
        std::function<void(Opened&)> stop;
        bool closed;
    } cases[] = {
        {"Cancela&r pressed", [](Opened& o) { o.get<QPushButton>("btFechar")->click(); }, false},
        {"window closed", [](Opened& o) { o.w->close(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Opened o(kTwoEntities);
        o.tickRegistries();
        QDir out(o.folder());
        int rowsSeen = 0;
        QHash<QString, Generator> generators = registryFiles();
        // The stop arrives as a user event, seen only if the run lets events through.
        generators["UnidOrc"] = fakeGenerator("UNIDADEORCAMENTARIA.XML", 50, false, [&](int row) {
            ++rowsSeen;
            if (row == 1)
                QMetaObject::invokeMethod(
                    o.w.get(), [&] { c.stop(o); }, Qt::QueuedConnection);
        });
        o.w->setRequestCustomiser([&](ExportRequest& r) {
            r.generators = generators;
            r.writtenFilesCheck = {}; // stand-ins write empty rows
        });

        o.gerar();

        EXPECT_EQ(o.w->lastResult().outcome, Outcome::Stopped);
        EXPECT_EQ(rowsSeen, 2);
        auto* list = o.get<QTreeWidget>("lstArqs");
        // Only the files reached before the stop are listed, and the file cut short counts as
        // created with errors.
        ASSERT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(statusOf(list->topLevelItem(0)), "Arquivo Gerado com Sucesso");
        EXPECT_EQ(statusOf(list->topLevelItem(1)), "Arquivo Criado com Erros");
        EXPECT_FALSE(out.exists("Funcao.xml"));
        // A stopped run leaves no error log in the installation's data folder.
        EXPECT_FALSE(QFile::exists(o.inst.dataFolder() + "ERROLOG.XML"));
        EXPECT_EQ(o.fechar(), "Fecha&r");
        EXPECT_TRUE(o.get<QPushButton>("btGerar")->isEnabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(o.w->isVisible(), !c.closed);
    }
}

} // namespace
