// The colour-set editor called through the library's export.
#include "FormsTestSupport.h"

#include "QSLTypes.h"
#include "TTvColorPicker.h"

#include <QDir>
#include <QLabel>
#include <QLibrary>

#include <array>

namespace {

using FmShowColorEditorFn = uint16_t (*)(uintptr_t, const char16_t *, const char16_t *,
                                         TColor *const *, int32_t);

} // namespace

// Drives the colour-set editor through its exported function: each call loads the library, runs
// the editor on FCaller's window and unloads it again, while the OnModal callback reads and
// changes the open form.
class TestColorForm : public QObject
{
    Q_OBJECT

private:
    // The editor's caller window, placed by initTestCase at (200, 150) with size 640x480; the
    // centring check in namedRowsAndWriteBack is computed from those numbers.
    QWidget FCaller;

    uint16_t ShowColorEditor(const QString &Fields, TColor *const *Colors, int LastIndex)
    {
        QLibrary library(QDir(QStringLiteral(KARDOLAN_BIN_DIR)).filePath(QStringLiteral("libtvnforms.so")));
        const auto show = reinterpret_cast<FmShowColorEditorFn>(library.resolve("fmShowColorEditor"));
        // When the export cannot be resolved, 0x1234 is returned, which equals neither 0xFFFF nor
        // 0, so the result comparison reports it.
        if (!show)
            return 0x1234;
        // The window handle goes over as a plain integer and the field names as UTF-16 text;
        // LastIndex is passed through unchanged.
        const uint16_t result = show(static_cast<uintptr_t>(FCaller.winId()), u"Журнал", 
                                     reinterpret_cast<const char16_t *>(Fields.utf16()), Colors, LastIndex);
        library.unload();
        return result;
    }

private slots:
    void initTestCase() { PlaceCaller(FCaller, QRect(200, 150, 640, 480)); }

    void namedRowsAndWriteBack_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("OK writes every colour back") << true;
        QTest::newRow("Cancel leaves the colours alone") << false;
    }

    // Two names and three colours: two labelled rows, six pickers; the third
    // colour comes from the unnamed third picker.
    void namedRowsAndWriteBack()
    {
        QFETCH(bool, confirm);
        TColor background = 0x00FF00, text = clNone, third = 0x123456, untouched = 0xABCDEF;
        const std::array<TColor *, 3> pointers{&background, &text, &third};
        QStringList labels;
        int pickers = 0;
        std::array<TColor, 3> shown{};
        QRect form;
        OnModal(QStringLiteral("ColorForm"), [&](QWidget *editor) {
            form = editor->frameGeometry();
            for (int row = 1; row <= 6; ++row) {
                auto *label = editor->findChild<QLabel *>(QStringLiteral("Label%1").arg(row));
                if (label->isVisible())
                    labels << label->text();
                auto *picker = editor->findChild<TTvColorPicker *>(QStringLiteral("TvColorPicker%1").arg(row));
                pickers += picker->isVisible();
                if (row <= 3) {
                    shown[row - 1] = picker->SelectedColor();
                    // Gives row N the colour 0x000100 * N, so rows 1, 2 and 3 get 0x000100,
                    // 0x000200 and 0x000300, the values the OK case expects back.
                    picker->SetSelectedColor(0x000100 * row);
                }
            }
            QTest::keyClick(editor, confirm ? Qt::Key_Return : Qt::Key_Escape);
        });
        const uint16_t result = ShowColorEditor(QStringLiteral("Фон;Текст"), pointers.data(), 2);
        QCOMPARE(labels, (QStringList{QStringLiteral("Фон"), QStringLiteral("Текст")}));
        QCOMPARE(pickers, 6);
        QCOMPARE(shown, (std::array<TColor, 3>{0x00FF00, clNone, 0x123456}));
        // Centred on the caller: the left edge is 200 + 640 / 2 minus half the form's width, the
        // top is 150 + 480 / 2 minus half its height.
        QCOMPARE(form.topLeft(), QPoint(200 + 320 - form.width() / 2, 150 + 240 - form.height() / 2));
        QCOMPARE(result, confirm ? uint16_t(0xFFFF) : uint16_t(0));
        if (confirm)
            QCOMPARE((std::array<TColor, 3>{background, text, third}),
                     (std::array<TColor, 3>{0x000100, 0x000200, 0x000300}));
        else
            QCOMPARE((std::array<TColor, 3>{background, text, third}),
                     (std::array<TColor, 3>{0x00FF00, clNone, 0x123456}));
        // untouched was never passed to the editor, so it has to keep its value whatever is
        // written back.
        QCOMPARE(untouched, TColor(0xABCDEF));
    }
};

QTEST_MAIN(TestColorForm)
#include "tst_colorform.moc"
