// The note editor and the colour editor over their caller under a real
// window manager, which frames the windows only once they are shown.
#include "FormsTestSupport.h"

#include "QSLTypes.h"
#include "tvnAPI.h"

#include <QDir>
#include <QLibrary>
#include <QProcess>
#include <QWindow>

namespace {

using FmShowColorEditorFn = uint16_t (*)(uintptr_t, const char16_t *, const char16_t *,
                                         TColor *const *, int32_t);

// True once the window manager has put its frame around the window.
bool Framed(const QWidget &Window)
{
    // The manager's frame adds a title bar, so the outer height exceeds the client height only
    // once the window has been decorated.
    return Window.frameGeometry().height() > Window.geometry().height();
}

} // namespace

class TestFormsPlacement : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir FHome;
    // The window manager is started in initTestCase and terminated in cleanupTestCase.
    QProcess FWindowManager;
    QWidget FCaller;

    // The centre of the form's frame, read once the frame is there.
    static void FrameCentre(QWidget *Form, QPoint &Centre)
    {
        // Waits for the frame first; before that the frame geometry equals the client geometry,
        // and the centre would be off by the title bar.
        QTRY_VERIFY(Framed(*Form));
        Centre = Form->frameGeometry().center();
    }

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FHome.path()));
        tvnAPI::SetProgramDir(QStringLiteral(KARDOLAN_BIN_DIR));
        FWindowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        // Without the window manager there is no frame, and every centring check would be
        // meaningless.
        QVERIFY2(FWindowManager.waitForStarted(), "openbox is needed (scripts/setup installs it)");
        QTest::qWait(500);
        // The odd width and height make halving round, which is what the tolerance of 2 below
        // allows for.
        PlaceCaller(FCaller, QRect(301, 203, 655, 477));
        // The caller's own frame centre is the reference, so it must be framed before any form is
        // shown.
        QTRY_VERIFY(Framed(FCaller));
    }

    void cleanupTestCase()
    {
        FWindowManager.terminate();
        // Waits at most 3000 ms for the manager to exit.
        FWindowManager.waitForFinished(3000);
    }

    void noteEditorCentred()
    {
        QPoint centre;
        OnModal(QStringLiteral("NoteEditForm"), [&](QWidget *form) {
            FrameCentre(form, centre);
            QTest::keyClick(form, Qt::Key_Escape);
        });
        QString text;
        tvnAPI::FmShowNoteEditor(static_cast<uintptr_t>(FCaller.winId()), QString(), QStringLiteral("texteditor"),
                                 QString(), text);
        const QPoint owner = FCaller.frameGeometry().center();
        // A Manhattan distance of at most 2 allows one pixel of rounding on each axis from the odd
        // caller size.
        QVERIFY2((centre - owner).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("form %1,%2 caller %3,%4").arg(centre.x()).arg(centre.y())
                                .arg(owner.x()).arg(owner.y())));
    }

    void colorEditorCentred()
    {
        TColor colour = 0x00FF00;
        TColor *const pointers[1] = {&colour};
        QPoint centre;
        OnModal(QStringLiteral("ColorForm"), [&](QWidget *form) {
            FrameCentre(form, centre);
            QTest::keyClick(form, Qt::Key_Escape);
        });
        // The library is loaded from the binary directory and the entry point is looked up by
        // name. resolve yields null when the symbol is missing, which the next line checks.
        QLibrary library(QDir(QStringLiteral(KARDOLAN_BIN_DIR)).filePath(QStringLiteral("libtvnforms.so")));
        const auto show = reinterpret_cast<FmShowColorEditorFn>(library.resolve("fmShowColorEditor"));
        QVERIFY(show);
        // The u"" literals are char16_t strings, matching the parameter types of
        // FmShowColorEditorFn.
        show(static_cast<uintptr_t>(FCaller.winId()), u"Журнал", u"Фон", pointers, 0);
        library.unload();
        const QPoint owner = FCaller.frameGeometry().center();
        QVERIFY2((centre - owner).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("form %1,%2 caller %3,%4").arg(centre.x()).arg(centre.y())
                                .arg(owner.x()).arg(owner.y())));
    }
};

QTEST_MAIN(TestFormsPlacement)
#include "tst_formsplacement.moc"
