#pragma once

#include "export/run/ExportRun.h"
#include "support/FakeGenerator.h"

#include <QList>
#include <QQueue>
#include <functional>

namespace sigap::test {

// A municipality with two entities that have their audit-court codes.
inline const char* kTwoEntities = R"(
INSERT INTO CADCLI (CGC, CLNT1, MEXER, EST) VALUES ('04.000.000/0001-00', 'PREFEITURA MUNICIPAL DE TESTE', '2011', 'RO');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'PREFEITURA MUNICIPAL DE TESTE', 1234);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, 'CÂMARA MUNICIPAL DE TESTE', 5678);
)";

// Messages recorded, questions answered from a queue (No when empty), the
// folder chooser answering `folder`: nothing modal ever opens.
class RecordingUserPort : public UserPort {
public:
    struct Shown {
        QString title, text;
    };
    QList<Shown> shown;
    QQueue<bool> answers;
    QString folder;
    int folderRequests = 0;
    std::function<void(const Shown&)> onMessage;

    void message(const QString& title, const QString& text, Icon) override {
        shown.append({title, text});
        if (onMessage) onMessage(shown.last());
    }
    bool ask(const QString& title, const QString& text) override {
        shown.append({title, text});
        return answers.isEmpty() ? false : answers.dequeue();
    }
    QString chooseFolder(const QString&) override {
        ++folderRequests;
        return folder;
    }
    QString last() const { return shown.isEmpty() ? QString() : shown.last().text; }
};

// The registry group ("Arquivos Complementares") with every status once.
inline QHash<QString, Generator> registryFiles() {
    return {{"orgao", fakeGenerator("ORGAO.XML", 2)},
            {"UnidOrc", fakeGenerator("UNIDADEORCAMENTARIA.XML", 3, true)},
            {"funcao", fakeGenerator("FUNCAO.XML", 4)},
            {"SubFuncao", fakeGenerator("SUBFUNCAO.XML", 0)}};
}

} // namespace sigap::test
