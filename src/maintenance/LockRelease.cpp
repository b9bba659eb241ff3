/*
 * Decides which release keys an installation accepts, from the [SIGAP_TRAVA] settings.
 * Settings::load() reads the raw values, and the Settings predicates decide which forms are
 * active. impedimento() reports what blocks every key, avisoDeForma() and avisaUmaVez() tell the
 * installation what to change, and Liberacao checks a typed key against each active form in turn.
 */
#include "maintenance/LockRelease.h"

#include "data/Crypto.h"
#include "data/IniFile.h"
#include "data/UserPort.h"
#include "maintenance/MasterKey.h"
#include "maintenance/ReleaseKey.h"

#include <QDir>
#include <QStringList>
#include <atomic>

namespace sigap::params::chave {
namespace {

// The message fragment naming the section and the ini path with the platform's separators.
QString onde(const Settings& s) {
    return QStringLiteral("seção [%1] do %2")
        .arg(QLatin1String(kSection), QDir::toNativeSeparators(s.iniPath));
}

// A setting is checked only when it is in use, and both problems can be reported together, joined
// by '\r'.
std::optional<QString> erroDeConfiguracao(const Settings& s) {
    QStringList erros;
    if (s.assinaturas() && !chavePublicaDoTexto(s.chavePublica))
        erros << QStringLiteral("A chave pública (ChavePublica) não é uma chave válida: copie-a "
                                "de novo como o representante a informou.");
    if (s.mestraComHash() && !hashMestraValido(s.chaveMestraHash))
        erros << QStringLiteral("O hash da chave mestra (ChaveMestraHash) não é válido: gere-o de "
                                "novo com sigap-chave --hash-mestra.");
    if (erros.isEmpty()) return std::nullopt;
    return QStringLiteral("Configuração da chave de liberação da trava inválida (%1):\r%2")
        .arg(onde(s), erros.join(u'\r'));
}

} // namespace

// Values are kept exactly as read; the Settings predicates do their own trimming.
Settings Settings::load(const QString& iniPath) {
    const IniFile ini = IniFile::load(iniPath);
    const QString section = QString::fromLatin1(kSection);
    Settings s;
    s.iniPath = iniPath;
    s.chavePublica = ini.value(section, QStringLiteral("ChavePublica"));
    s.chaveMestraHash = ini.value(section, QStringLiteral("ChaveMestraHash"));
    s.segredo = ini.value(section, QStringLiteral("SegredoLiberacao"));
    s.chaveMestra = ini.value(section, QStringLiteral("ChaveMestra"));
    return s;
}

std::optional<QString> impedimento(const Settings& s) {
    // A setting that is present but unusable is reported before the lack of any key.
    if (auto erro = erroDeConfiguracao(s)) return erro;
    if (s.algumaChave()) return std::nullopt;
    return QStringLiteral("Nenhuma chave de liberação da trava está configurada nesta "
                          "instalação.\rInforme a chave pública que o representante fornece em "
                          "ChavePublica, na %1.")
        .arg(onde(s));
}

std::optional<QString> avisoDeForma(const Settings& s) {
    QStringList itens;
    // The branches match the Settings predicates: SegredoLiberacao is flagged as the old form only
    // without ChavePublica, and as obsolete when ChavePublica is present.
    if (s.segredoAntigo())
        itens << QStringLiteral(
            "- usa a forma antiga da chave de liberação (SegredoLiberacao), que qualquer um que "
            "leia o sirca.ini consegue reproduzir. Para passar à forma nova, o representante gera "
            "o seu par de chaves (sigap-chave --gerar-par) e informa a chave pública, que vai em "
            "ChavePublica; depois apague SegredoLiberacao.");
    else if (s.assinaturas() && !s.segredo.isEmpty())
        itens << QStringLiteral(
            "- SegredoLiberacao não vale mais, pois há ChavePublica: apague-o.");
    if (s.mestraClara())
        itens << QStringLiteral("- guarda a chave mestra em texto claro (ChaveMestra). Gere o seu "
                                "hash com sigap-chave --hash-mestra, grave-o em ChaveMestraHash e "
                                "apague ChaveMestra.");
    else if (!s.chaveMestra.trimmed().isEmpty())
        itens << (s.mestraComHash()
                      ? QStringLiteral("- ChaveMestra em texto claro não vale mais, pois há "
                                       "ChaveMestraHash: apague-a.")
                      : QStringLiteral("- ChaveMestra em texto claro não vale com ChavePublica: "
                                       "gere o hash com sigap-chave --hash-mestra, grave-o em "
                                       "ChaveMestraHash e apague ChaveMestra."));
    if (itens.isEmpty()) return std::nullopt;
    return QStringLiteral("A chave de liberação da trava desta instalação (%1):\r%2")
        .arg(onde(s), itens.join(u'\r'));
}

void avisaUmaVez(UserPort& port, const Settings& settings) {
    // Process-wide flag. exchange() sets it and reports whether it was already set, so only one
    // caller shows the notice.
    static std::atomic_bool mostrado{false};
    const std::optional<QString> aviso = avisoDeForma(settings);
    // The notice is built first, so a call with nothing to say leaves the flag unset and a later
    // call can still show one.
    if (aviso && !mostrado.exchange(true))
        port.message(QStringLiteral("Aviso"), *aviso, UserPort::Icon::Warning);
}

Liberacao::Liberacao(Settings settings, Pedido pedido)
    : settings_(std::move(settings)), pedido_(std::move(pedido)) {}

QString Liberacao::id() const {
    // The old form shows the numeric ID derived from the request's message; otherwise the request
    // supplies its own ID.
    return settings_.segredoAntigo() ? QString::number(idAntigo(pedido_.mensagem())) : pedido_.id();
}

bool Liberacao::aceita(const QString& digitada) const {
    // Any configuration error rejects every key, and this is also what makes the dereference of
    // the parsed public key below safe.
    if (digitada.trimmed().isEmpty() || erroDeConfiguracao(settings_)) return false;
    if (settings_.assinaturas() &&
        confere(*chavePublicaDoTexto(settings_.chavePublica), pedido_, digitada))
        return true;
    if (settings_.mestraComHash()) {
        if (confereMestra(settings_.chaveMestraHash, digitada)) return true;
    } else if (settings_.mestraClara() &&
               crypto::equalInConstantTime(normalizaMestra(digitada).toUtf8(),
                                           normalizaMestra(settings_.chaveMestra).toUtf8())) {
        return true;
    }
    // The old secret is tried last, and only while there is no ChavePublica.
    return settings_.segredoAntigo() &&
           confereAntiga(settings_.segredo, idAntigo(pedido_.mensagem()), pedido_.dia, digitada);
}

} // namespace sigap::params::chave
