// The lock's release keys: what the client accepts and what it refuses,
// whatever can be read from its sirca.ini.
#include "data/Error.h"
#include "maintenance/LockRelease.h"
#include "maintenance/MasterKey.h"
#include "maintenance/QtPrinting.h"
#include "maintenance/ReleaseKey.h"
#include "maintenance/ReleaseRequest.h"
#include "support/Representative.h"
#include "support/ScriptedPort.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace sigap;
using namespace sigap::params::chave;
using sigap::test::Representative;

namespace {

// The day every request is made on, unless a test passes another.
const QDate kHoje(2024, 6, 14);
const QString kNome = QStringLiteral("PREFEITURA MUNICIPAL DE TESTE");
const QString kCgc = QStringLiteral("04.092.706/0001-81");
const QString kMestra = QStringLiteral("mestra-do-representante");

// By default the request asks, on kHoje, for the lock to move back to month 4, with the current
// and final lock at 31/05/2024.
Pedido pedido(const QString& nome = kNome, const QString& cgc = kCgc,
              QDate trava = QDate(2024, 5, 31), QDate travaFinal = QDate(2024, 5, 31), int mes = 4,
              QDate dia = kHoje) {
    return Pedido::de(nome, cgc, trava, travaFinal, mes, dia);
}

TEST(ReleaseKeys, Base32ReadsWhatIsPastedOrReadOut) {
    const QByteArray bytes = QByteArray::fromHex("00443214c74254b635cf84653a56d7c675be77df");
    // 160 bits take 32 characters of 5 bits each, from an alphabet without I, L, O or U.
    const QString text = base32(bytes, 160);
    EXPECT_EQ(text, "0123456789ABCDEFGHJKMNPQRSTVWXYZ");
    EXPECT_EQ(fromBase32(text, 160), bytes);
    // Groups of five characters, the last group holding what remains.
    EXPECT_EQ(inGroups(text), "01234-56789-ABCDE-FGHJK-MNPQR-STVWX-YZ");
    const struct {
        const char* text;
        bool read;
    } cases[] = {
        {"01234-56789-ABCDE-FGHJK-MNPQR-STVWX-YZ", true},
        {"01234 56789 abcde fghjk\nmnpqr stvwx yz", true},
        {"O1234-56789-ABCDE-FGHJK-MNPQR-STVWX-YZ", true}, // O read as 0
        {"0I234-56789-ABCDE-FGHJK-MNPQR-STVWX-YZ", true}, // I read as 1
        {"0l234-56789-ABCDE-FGHJK-MNPQR-STVWX-YZ", true}, // l read as 1
        {"01234-56789-ABCDE-FGHJK-MNPQR-STVWX-YU", false},
        {"01234-56789-ABCDE-FGHJK-MNPQR-STVWX-Y", false},
        {"01234-56789-ABCDE-FGHJK-MNPQR-STVWX-YZ0", false},
        {"01234-56789-ABCDE-FGHJK-MNPQR-STVWX-YZ.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = fromBase32(QString::fromUtf8(c.text), 160);
        EXPECT_EQ(read.has_value(), c.read);
        if (c.read) {
            EXPECT_EQ(*read, bytes);
        }
    }
    // The bits past the end of an odd length are zero in a text we wrote.
    EXPECT_EQ(base32(QByteArray("\xff", 1), 8), "ZW");
    EXPECT_TRUE(fromBase32("ZW", 8));
    EXPECT_FALSE(fromBase32("ZZ", 8));
}

TEST(ReleaseKeys, TheIdCarriesTheWholeRequest) {
    const struct {
        const char* label;
        Pedido p;
    } cases[] = {
        {"back one month", pedido()},
        {"January, no final lock", pedido(kNome, kCgc, QDate(2024, 1, 31), {}, 0)},
        {"no CNPJ", pedido(kNome, QString(), QDate(2024, 5, 31), QDate(2024, 5, 31), 4)},
        {"far years", pedido(kNome, "99.999.999/9999-99", QDate(1990, 1, 1), QDate(2150, 12, 31),
                             12, QDate(2099, 12, 31))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString id = c.p.id();
        // The ID reads back through doId to the same request even in lower case with spaces for
        // dashes.
        EXPECT_EQ(id.size(), 29) << id; // 25 characters in five groups
        EXPECT_EQ(id.count(u'-'), 4);
        EXPECT_EQ(Pedido::doId(id), c.p);
        EXPECT_EQ(Pedido::doId(id.toLower().replace(u'-', u' ')), c.p);
    }
    const Pedido p = pedido();
    // The CNPJ is kept as its digits in one number, so the leading zero is dropped.
    EXPECT_EQ(p.cnpj, 4092706000181LL);
    EXPECT_EQ(p.descricao().split(u'\n').mid(1),
              QStringList({"Trava atual: 31/05/2024", "Trava final: 31/05/2024",
                           "Pedido: trava no mês 04", "Vale no dia: 14/06/2024"}));
    EXPECT_TRUE(p.descricao().startsWith("Instalação: CNPJ 04.092.706/0001-81 (nome conferido"));
    // Each field counts: another installation, lock, month or day is another ID.
    for (const Pedido& other :
         {pedido("CAMARA MUNICIPAL DE TESTE"), pedido(kNome, "04.092.706/0002-62"),
          pedido(kNome, kCgc, QDate(2024, 4, 30)), pedido(kNome, kCgc, QDate(2024, 5, 31), {}),
          pedido(kNome, kCgc, QDate(2024, 5, 31), QDate(2024, 5, 31), 3),
          pedido(kNome, kCgc, QDate(2024, 5, 31), QDate(2024, 5, 31), 4, kHoje.addDays(1))})
        EXPECT_NE(other.id(), p.id());
    // The name is compared as the host shows it: spaces and case do not count.
    EXPECT_EQ(pedido(" prefeitura  municipal de teste ").id(), p.id());

    // A mistyped character is caught before anything is signed.
    QString typo = p.id();
    // Changing a single character (7 to 8, or back) must make the ID unreadable, as must a
    // truncated or short text.
    typo[7] = typo[7] == u'7' ? u'8' : u'7';
    EXPECT_FALSE(Pedido::doId(typo));
    EXPECT_FALSE(Pedido::doId(p.id().left(27)));
    EXPECT_FALSE(Pedido::doId("123456"));
    // A lock before 1990 cannot be put into an ID; 1990-01-01 in the far-years case still can.
    EXPECT_THROW(pedido(kNome, kCgc, QDate(1989, 12, 31)), Error);
}

// Everything that can be read from a client's sirca.ini, and keys made for
// other requests or by someone else, against the one key that fits.
TEST(ReleaseKeys, OnlyTheRepresentativesSignatureOfThisRequestReleases) {
    // Two separate key pairs; a signature by outro must not pass a check against rep's public key.
    const Representative rep, outro;
    const QString segredo = QStringLiteral("segredo antigo");
    Settings s;
    s.iniPath = QStringLiteral("/srv/sirca/sirca.ini");
    s.chavePublica = rep.publicKey();
    s.chaveMestraHash = hashMestra(kMestra, kMinimoIteracoes);
    // Left over from the old form: they count no more.
    s.segredo = segredo;
    s.chaveMestra = QStringLiteral("CLARA");
    // With no impediment, these settings can release the lock.
    ASSERT_FALSE(impedimento(s));

    const Pedido p = pedido();
    // Each Liberacao checks keys for one request; with a public key set, its ID is the request's
    // own.
    const Liberacao liberacao(s, p);
    EXPECT_EQ(liberacao.id(), p.id());
    const QString certa = rep.sign(p);
    QString trocada = certa;
    // A signature changed at one character.
    trocada[40] = trocada[40] == u'A' ? u'B' : u'A';
    const struct {
        const char* label;
        QString key;
        bool accepted;
    } cases[] = {
        {"the representative's key", certa, true},
        {"pasted with spaces, lower case, broken lines",
         QString(certa).replace(u'-', u' ').toLower().insert(50, u'\n'), true},
        {"the master key", kMestra, true},
        {"the master key as the dialog sends it", kMestra.toUpper(), true},
        {"another day",
         rep.sign(
             pedido(kNome, kCgc, QDate(2024, 5, 31), QDate(2024, 5, 31), 4, kHoje.addDays(-1))),
         false},
        {"another installation", rep.sign(pedido(kNome, "04.092.706/0002-62")), false},
        {"same CNPJ, another entity", rep.sign(pedido("CAMARA MUNICIPAL DE TESTE")), false},
        {"another month asked",
         rep.sign(pedido(kNome, kCgc, QDate(2024, 5, 31), QDate(2024, 5, 31), 3)), false},
        {"another current lock", rep.sign(pedido(kNome, kCgc, QDate(2024, 6, 30))), false},
        {"another final lock",
         rep.sign(pedido(kNome, kCgc, QDate(2024, 5, 31), QDate(2024, 4, 30))), false},
        {"a second key pair", outro.sign(p), false},
        {"one character changed", trocada, false},
        {"the old secret's key", chaveDoDia(segredo, idAntigo(p.mensagem()), kHoje), false},
        {"the old secret itself", segredo, false},
        {"the master key in clear left in sirca.ini", QStringLiteral("CLARA"), false},
        {"the public key", s.chavePublica, false},
        {"the master key's hash", s.chaveMestraHash, false},
        {"another master key", QStringLiteral("mestra-de-outro-alguem"), false},
        {"nothing", QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Only the representative's signature of this exact request, or the master key in any
        // case, is accepted.
        EXPECT_EQ(liberacao.aceita(c.key), c.accepted);
    }
}

// Installations that have not moved keep their keys, and are told how to move.
TEST(ReleaseKeys, TheOldFormKeepsWorkingUntilThePublicKeyIsSet) {
    const Representative rep;
    const Pedido p = pedido();
    Settings antiga;
    antiga.iniPath = QStringLiteral("/srv/sirca/sirca.ini");
    antiga.segredo = QStringLiteral("segredo antigo");
    antiga.chaveMestra = QStringLiteral("clara");
    const Liberacao liberacao(antiga, p);
    bool numero = false;
    // With no public key, the ID shown is the numeric one from idAntigo.
    const int id = liberacao.id().toInt(&numero);
    ASSERT_TRUE(numero) << liberacao.id(); // the old tool's ID
    EXPECT_EQ(id, idAntigo(p.mensagem()));
    const QString doDia = chaveDoDia(antiga.segredo, id, kHoje);
    EXPECT_TRUE(liberacao.aceita(doDia));
    EXPECT_TRUE(liberacao.aceita("000" + doDia)); // read out with leading zeros
    // An old key is tied to both the day and the ID, so a key for the next day or for ID+1 is
    // refused.
    EXPECT_FALSE(liberacao.aceita(chaveDoDia(antiga.segredo, id, kHoje.addDays(1))));
    EXPECT_FALSE(liberacao.aceita(chaveDoDia(antiga.segredo, id + 1, kHoje)));
    // The clear master key still counts in the old form, read without surrounding spaces and
    // regardless of case.
    EXPECT_TRUE(liberacao.aceita(" CLARA "));
    EXPECT_FALSE(liberacao.aceita(rep.sign(p))); // no public key to check it against
    const auto aviso = avisoDeForma(antiga);
    ASSERT_TRUE(aviso);
    // The notice names each setting to change and the command that produces it.
    for (const char* part : {"forma antiga", "SegredoLiberacao", "sigap-chave --gerar-par",
                             "ChavePublica", "ChaveMestra", "sigap-chave --hash-mestra",
                             "ChaveMestraHash", "seção [SIGAP_TRAVA] do /srv/sirca/sirca.ini"})
        // The ini's path as the system writes it.
        EXPECT_TRUE(aviso->contains(QDir::toNativeSeparators(QString::fromUtf8(part)))) << part;

    // The public key set: the old key and the clear master key no longer count.
    Settings nova = antiga;
    nova.chavePublica = rep.publicKey();
    const Liberacao assinada(nova, p);
    EXPECT_EQ(assinada.id(), p.id());
    // Once a public key is set, the day key and the clear master key are refused even though they
    // are still in the settings.
    EXPECT_FALSE(assinada.aceita(doDia));
    EXPECT_FALSE(assinada.aceita("CLARA"));
    EXPECT_TRUE(assinada.aceita(rep.sign(p)));
    ASSERT_TRUE(avisoDeForma(nova));
    EXPECT_TRUE(avisoDeForma(nova)->contains("SegredoLiberacao não vale mais"));
    EXPECT_TRUE(avisoDeForma(nova)->contains("sigap-chave --hash-mestra"));
    // With both old fields gone there is nothing to tell.
    nova.segredo.clear();
    nova.chaveMestra.clear();
    EXPECT_FALSE(avisoDeForma(nova));
}

TEST(ReleaseKeys, SettingsThatReleaseNothingSaySo) {
    Settings s;
    s.iniPath = QStringLiteral("/srv/sirca/sirca.ini");
    // No key at all is an impediment; its message names the ini path in native form.
    ASSERT_TRUE(impedimento(s));
    EXPECT_EQ(*impedimento(s),
              "Nenhuma chave de liberação da trava está configurada nesta instalação.\rInforme a "
              "chave pública que o representante fornece em ChavePublica, na seção [SIGAP_TRAVA] "
              "do " +
                  QDir::toNativeSeparators(s.iniPath) + ".");
    EXPECT_FALSE(Liberacao(s, pedido()).aceita("QUALQUER"));

    s.chavePublica = QStringLiteral("ABCDE-FGHJK"); // cut short when copied
    ASSERT_TRUE(impedimento(s));
    EXPECT_TRUE(impedimento(s)->contains("ChavePublica) não é uma chave válida"));
    s.chavePublica.clear();
    // A hash at 1000 iterations is refused as invalid, and the clear master key does not stand in
    // for it.
    s.chaveMestraHash = QStringLiteral("pbkdf2-sha256$1000$c2FsdA==$aGFzaA==");
    s.chaveMestra = kMestra; // never the fallback of a hash that cannot be read
    ASSERT_TRUE(impedimento(s));
    EXPECT_TRUE(impedimento(s)->contains("ChaveMestraHash) não é válido"));
    EXPECT_FALSE(Liberacao(s, pedido()).aceita(kMestra));

    s.chaveMestraHash = hashMestra(kMestra, kMinimoIteracoes); // a master key alone is a setting
    EXPECT_FALSE(impedimento(s));
    EXPECT_TRUE(Liberacao(s, pedido()).aceita(kMestra));
}

TEST(ReleaseKeys, TheMasterKeyIsKeptAsASaltedSlowHash) {
    // The hash is written as pbkdf2-sha256$iterations$..., and the key itself never appears in it.
    const QString h = hashMestra(kMestra);
    EXPECT_FALSE(h.contains(kMestra, Qt::CaseInsensitive));
    EXPECT_TRUE(h.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(kIteracoesMestra)));
    // A new salt each time, so two hashes of the same key differ.
    EXPECT_NE(hashMestra(kMestra, kMinimoIteracoes), hashMestra(kMestra, kMinimoIteracoes));
    // The comparison ignores case, which matches how the dialog sends the key.
    EXPECT_TRUE(confereMestra(h, kMestra.toUpper()));
    EXPECT_FALSE(confereMestra(h, kMestra + "x"));
    // A key too short, or too few iterations, throws instead of producing a weak hash.
    EXPECT_THROW(hashMestra(QStringLiteral("CURTA")), Error);
    EXPECT_THROW(hashMestra(kMestra, kMinimoIteracoes - 1), Error);
    // A hash cheaper than the minimum is not one this program checks.
    QString barato = h;
    barato.replace(QStringLiteral("$%1$").arg(kIteracoesMestra), QStringLiteral("$1000$"));
    EXPECT_FALSE(hashMestraValido(barato));
    EXPECT_FALSE(confereMestra(barato, kMestra));
}

TEST(ReleaseKeys, TheNoticeIsShownOncePerRun) {
    Settings antiga;
    antiga.segredo = QStringLiteral("s");
    sigap::test::ScriptedPort port;
    // Settings with nothing to say show nothing and do not use up the one notice.
    avisaUmaVez(port, Settings{}); // nothing to say: not counted
    EXPECT_TRUE(port.shown.isEmpty());
    avisaUmaVez(port, antiga);
    avisaUmaVez(port, antiga);
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].title, "Aviso");
}

} // namespace
