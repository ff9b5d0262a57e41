#pragma once

// The designer window under test: settings in a private folder, message
// boxes answered from a list and recorded, one window at a time.

#include "AppUtils.h"
#include "TMainForm.h"
#include "tvnAPI.h"
#include "../common/ModalSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TMainFormFixture
{
protected:
    // From initTestCase.
    void InstallFixture()
    {
        qputenv("XDG_CONFIG_HOME", FConfig.path().toUtf8());
        tvnAPI::SetProgramDir(QStringLiteral(KARDOLAN_BIN_DIR));
        SetMessageBoxHook({Answer, this});
        QDir().mkpath(ConfigDir());
    }

    // The settings folder of the program under test.
    QString ConfigDir() const { return FConfig.path() + QStringLiteral("/Tervani/") + GetProgramBaseName(); }

    TMainForm *Start(const QStringList &Arguments = {})
    {
        FForm.reset(TSrzForm::Create<TMainForm>(Arguments));
        FForm->SetFreeOnClose(false);
        FForm->show();
        FForm->activateWindow();
        if (!QTest::qWaitForWindowActive(FForm.get()))
            return nullptr;
        return FForm.get();
    }

    // Closes the window, leaving without saving.
    void CloseForm()
    {
        if (!FForm)
            return;
        FAnswers = {idNo};
        FForm->close();
        FForm.reset();
    }

    QTemporaryDir FConfig;
    std::unique_ptr<TMainForm> FForm;
    QStringList FMessages;
    QList<unsigned> FMessageFlags; // the icon and buttons of each message, in order
    QList<int> FAnswers; // answers to the next questions, in order

private:
    static int Answer(const QString &Text, unsigned Flags, void *Context)
    {
        auto *Fixture = static_cast<TMainFormFixture *>(Context);
        Fixture->FMessages.append(Text);
        Fixture->FMessageFlags.append(Flags);
        return Fixture->FAnswers.isEmpty() ? idOk : Fixture->FAnswers.takeFirst();
    }
};
