#include "FirstCardShots.h"

#include "ShotSteps.h"
#include "TMainForm.h"
#include "TModelOptionsForm.h"
#include "TSafeFileDevice.h"
#include "TTextOptionsForm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QLinearGradient>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace HelpShots;
using namespace Qt::StringLiterals;

namespace {

// A few QSOs as a logging program exports them, two of them with one station
// (they share a card), all waiting for a QSL.
const char LogFile[] = "ADIF export\n<ADIF_VER:5>3.1.4 <EOH>\n"
                       "<CALL:6>R3ABCD <QSO_DATE:8>20240512 <TIME_ON:4>0815 <BAND:3>20m <MODE:3>SSB "
                       "<RST_SENT:2>59 <RST_RCVD:2>57 <QSL_SENT:1>R <EOR>\n"
                       "<CALL:6>R3ABCD <QSO_DATE:8>20240512 <TIME_ON:4>0842 <BAND:3>40m <MODE:2>CW "
                       "<RST_SENT:3>599 <RST_RCVD:3>579 <QSL_SENT:1>R <EOR>\n"
                       "<CALL:5>DL1XY <QSO_DATE:8>20240513 <TIME_ON:4>1920 <BAND:3>20m <MODE:3>FT8 "
                       "<RST_SENT:3>-10 <RST_RCVD:3>-14 <QSL_SENT:1>Q <EOR>\n"
                       "<CALL:5>UR5AB <QSO_DATE:8>20240514 <TIME_ON:4>0605 <BAND:3>15m <MODE:3>SSB "
                       "<RST_SENT:2>59 <RST_RCVD:2>59 <QSL_SENT:1>R <EOR>\n";

// A background for the card: an evening sky.
QImage Sky()
{
    QImage Image(600, 400, QImage::Format_RGB32);
    QPainter Painter(&Image);
    QLinearGradient Gradient(0, 0, 0, Image.height());
    Gradient.setColorAt(0, QColor(0x1F, 0x49, 0x7D));
    Gradient.setColorAt(0.7, QColor(0xF2, 0xA6, 0x5A));
    Gradient.setColorAt(1, QColor(0xFF, 0xE0, 0xA0));
    Painter.fillRect(Image.rect(), Gradient);
    return Image;
}

QAbstractButton *ButtonWithTip(QWidget *Dialog, const QString &Tip)
{
    for (QAbstractButton *Button : Dialog->findChildren<QAbstractButton *>())
        if (Button->isVisible() && Button->toolTip() == Tip)
            return Button;
    return nullptr;
}

void ShowPage(QWidget *Dialog, int Page)
{
    if (auto *Pages = Dialog->findChild<QTabWidget *>())
        Pages->setCurrentIndex(Page);
    QTest::qWait(100);
}

// Chooses a bold DejaVu Sans of Size points in the font dialog of "Шрифт".
void ChooseFont(TTextOptionsForm *Dialog, int Size)
{
    Answer([&] { QTest::mouseClick(Dialog->Button3, Qt::LeftButton); }, [Size](QDialog *Fonts) {
        QFont Bold(u"DejaVu Sans"_s, Size, QFont::Bold);
        Bold.setStyleName(u"Bold"_s);
        static_cast<QFontDialog *>(Fonts)->setCurrentFont(Bold);
        Fonts->accept();
    }, Dialog);
}

void Press(QDialog *Dialog, const QString &Name)
{
    if (auto *Button = Dialog->findChild<QPushButton *>(Name))
        QTest::mouseClick(Button, Qt::LeftButton);
}

} // namespace

bool ShootFirstCard(const QDir &Out,
                    const std::function<void(const QString &Picture, const QStringList &Sources)> &Taken)
{
    // The window each step shows, by its own files: a picture is as old as
    // the window in it.
    const auto Own = [](const QString &Path) { return QStringList{Path + u".cpp"_s, Path + u".h"_s}; };
    const QStringList Window[] = {
        {},
        Own(u"shell/TMainForm"_s),                    // 1 the empty card
        Own(u"dialogs/TModelOptionsForm"_s),          // 2 the card's size
        Own(u"dialogs/TModelOptionsForm"_s),          // 3 its background
        Own(u"dialogs/TTextOptionsForm"_s),           // 4 the call sign
        Own(u"dialogs/TTextOptionsForm"_s),           // 5 a data field
        Own(u"shell/TMainForm"_s),                    // 6 the card so far
        Own(u"common/TFileDialog"_s),                 // 7 saving
        Own(u"shell/TLogImportForm"_s),               // 8 the log import
        {u"shell/TMainFormLog.cpp"_s},                // 9 what the import did
        Own(u"shell/TLogPrintForm"_s),                // 10 the QSOs to print
        Own(u"outside/tvnlibpm/TPmPreviewForm"_s),    // 11 the preview
        {u"shell/TMainFormLog.cpp"_s},                // 12 marking them sent
    };
    const auto Save = [&](QWidget *Shown, int Step) {
        const QString Name = u"FirstCard%1.png"_s.arg(Step, 2, 10, QChar(u'0'));
        if (!HelpShots::Save(Shown, Out.filePath(Name)))
            return false;
        Taken(Name, Window[Step]);
        return true;
    };
    QTemporaryDir Work;
    const QString Project = Work.filePath(u"my-card.qslproj"_s);
    const QString Log = Work.filePath(u"wsjtx_log.adi"_s);
    const QString Pdf = Work.filePath(u"cards.pdf"_s);
    if (!TSafeFileDevice::WriteFile(Log, QByteArray(LogFile, qsizetype(sizeof LogFile - 1))))
        return false;

    std::unique_ptr<TMainForm> Form(TSrzForm::Create<TMainForm>(QStringList{}));
    Form->SetFreeOnClose(false);
    Form->resize(1024, 720);
    Form->show();
    Form->activateWindow();
    if (!QTest::qWaitForWindowActive(Form.get()))
        return false;
    QTest::qWait(300);
    bool Ok = Save(Form.get(), 1);

    // 2-3. A new project begins with its layout: the postcard size, then a
    // background picture pasted on the second page and fitted to the card.
    QGuiApplication::clipboard()->setImage(Sky());
    Ok &= Answer([&] { QTest::keyClick(Form.get(), Qt::Key_N, Qt::ControlModifier); }, [&](QDialog *Dialog) {
        auto *Layout = static_cast<TModelOptionsForm *>(Dialog);
        Layout->ComboBox1->setFocus();
        QTest::keyClick(Layout->ComboBox1, Qt::Key_Down);
        QTest::qWait(100);
        Ok &= Save(Dialog, 2);
        ShowPage(Dialog, 1);
        if (QAbstractButton *Paste = ButtonWithTip(Dialog, Shown("TPictureFrame", "Вставить из буфера обмена")))
            QTest::mouseClick(Paste, Qt::LeftButton);
        QTest::mouseClick(Layout->CheckBox2, Qt::LeftButton, {}, QPoint(6, Layout->CheckBox2->height() / 2));
        QTest::qWait(100);
        Ok &= Save(Dialog, 3);
        Dialog->accept();
    });
    QTest::qWait(200);

    // 4. The call sign as text, in a larger font.
    Ok &= Answer(Place(Form.get(), Shown("TMainForm", "Текстовый компонент"), {30, 20, 300, 60}), [&](QDialog *Dialog) {
        auto *Text = static_cast<TTextOptionsForm *>(Dialog);
        Text->Memo1->selectAll();
        QTest::keyClicks(Text->Memo1, u"UA3ABC"_s);
        ChooseFont(Text, 36);
        QTest::qWait(100);
        Ok &= Save(Dialog, 4);
        Dialog->accept();
    });

    // 5. A data field for the call sign the card goes to.
    Ok &= Answer(Place(Form.get(), Shown("TMainForm", "Компонент вывода данных"), {40, 150, 220, 40}), [&](QDialog *Dialog) {
        auto *Data = static_cast<TTextOptionsForm *>(Dialog);
        // The field is chosen as by the keyboard: each step is a choice.
        QComboBox *Fields = Data->ComboBox4;
        Fields->setFocus();
        const int Call = Fields->findText(u"Позывной"_s);
        for (int Step = 0; Step < Fields->count() && Fields->currentIndex() != Call; ++Step)
            QTest::keyClick(Fields, Fields->currentIndex() < Call ? Qt::Key_Down : Qt::Key_Up);
        ChooseFont(Data, 20);
        QTest::qWait(100);
        Ok &= Save(Dialog, 5);
        Dialog->accept();
    });
    QTest::keyClick(Form.get(), Qt::Key_Escape);
    QTest::qWait(200);
    Ok &= Save(Form.get(), 6);

    // 7. Saved as a project. A closed dialog leaves no window active under a
    // bare X server, and the window's keys work only in the active window.
    Form->activateWindow();
    Ok &= QTest::qWaitForWindowActive(Form.get());
    Ok &= Answer([&] { QTest::keyClick(Form.get(), Qt::Key_S, Qt::ControlModifier); }, [&](QDialog *Dialog) {
        auto *Files = static_cast<QFileDialog *>(Dialog);
        Files->setDirectory(Work.path());
        auto *Name = Files->findChild<QLineEdit *>(u"fileNameEdit"_s);
        Name->selectAll();
        QTest::keyClicks(Name, QFileInfo(Project).completeBaseName());
        QTest::qWait(200);
        Ok &= Save(Dialog, 7);
        Dialog->accept();
    });

    // 8-9. (A ribbon button shows its command without the dots.) The QSOs of the log file, and what the import says once the
    // import window has closed.
    std::shared_ptr<bool> Summarised;
    Ok &= Answer([&] { ClickRibbon(Form.get(), Shown("TMainForm", "Журнал"), Shown("TMainForm", "Импорт...")); }, [&](QDialog *Dialog) {
        QTest::keyClicks(Dialog->findChild<QLineEdit *>(u"FileName"_s), Log);
        QTest::qWait(100);
        Ok &= Save(Dialog, 8);
        Summarised = AnswerNext([&](QDialog *Summary) {
            Ok &= Save(Summary, 9);
            Summary->accept();
        }, Dialog);
        Press(Dialog, u"ImportButton"_s);
    });
    Ok &= Summarised && *Summarised;

    // 10-12. The cards of the QSOs waiting for them, their preview with a
    // PDF file as the printer, and the question after printing: the QSOs
    // are marked sent.
    std::shared_ptr<bool> Previewed, Asked;
    Ok &= Answer([&] { ClickRibbon(Form.get(), Shown("TMainForm", "Журнал"), Shown("TMainForm", "Печать карточек...")); }, [&](QDialog *Choice) {
        Ok &= Save(Choice, 10);
        Previewed = AnswerNext([&](QDialog *Preview) {
            auto *Printer = Preview->findChild<QComboBox *>(u"Printer"_s);
            Printer->setCurrentIndex(Printer->findText(Shown("TPmPreviewForm", "PDF файл")));
            auto *Target = Preview->findChild<QLineEdit *>(u"PdfFile"_s);
            Target->clear();
            QTest::keyClicks(Target, Pdf);
            QTest::keyClick(Target, Qt::Key_Return);
            QTest::qWait(300);
            Ok &= Save(Preview, 11);
            Asked = AnswerNext([&](QDialog *Question) {
                Ok &= Save(Question, 12);
                static_cast<QMessageBox *>(Question)->button(QMessageBox::Yes)->click();
            }, Preview);
            Press(Preview, u"PrintButton"_s);
            if (Preview->isVisible())
                Preview->reject();
        }, Choice);
        Press(Choice, u"PrintButton"_s);
    });
    Ok &= Previewed && *Previewed && Asked && *Asked;
    Ok &= QFileInfo(Project).size() > 0;
    Ok &= QFileInfo(Pdf).size() > 0;
    return Ok;
}
