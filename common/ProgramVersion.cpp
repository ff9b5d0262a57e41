/*
 * Reads the version record that the running executable exports under VersionRecordSymbol and turns
 * it into a TProgramVersion. It also formats that version and the interface library's number for
 * the about boxes, and provides the link label. ReadProgramVersion looks the symbol up only in the
 * main program's own handle, so a record in a loaded library is not found. TLinkLabel hands its
 * text to the file functions library when it is clicked with the left button.
 */
#include "ProgramVersion.h"

#include "QSLTypes.h"
#include "EtvnAPI.h"
#include "TVersionRecord.h"
#include "tvnAPI.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QMouseEvent>

#include <dlfcn.h>

TProgramVersion ReadProgramVersion()
{
    TProgramVersion version;
    // The executable itself, not a library: its own record or none.
    void *program = ::dlopen(nullptr, RTLD_NOW);
    const auto *record = program ? static_cast<const TVersionRecord *>(::dlsym(program, VersionRecordSymbol))
                                 : nullptr;
    if (program)
        ::dlclose(program);
    // A missing record, or one whose Size field is smaller than the structure, yields the all-zero
    // default instead of reading fields it may not have.
    if (!record || record->Size < sizeof(TVersionRecord))
        return version;
    version.Major = record->Major;
    version.Minor = record->Minor & 0xFF;
    version.Release = record->Release;
    version.TestBuild = (record->Flags & 0xFF) != 0;
    version.Copyright = QString::fromUtf8(record->Copyright);
    version.HomePage = QString::fromUtf8(record->HomePage);
    return version;
}

QString VersionText(const TProgramVersion &Version)
{
    return QCoreApplication::translate("ProgramVersion", "Версия: %1.%2.%3 %4")
        .arg(Version.Major)
        .arg(Version.Minor)
        .arg(Version.Release)
        .arg(Version.TestBuild ? QCoreApplication::translate("ProgramVersion", "(бета)") : QString());
}

QString InterfaceVersionText(int Version)
{
    // Short numbers get leading zeros, so that both points have digits to stand between.
    QString text = QString::number(qMax(Version, 0)).rightJustified(5, QLatin1Char('0'));
    // Worked for 20101: "20101" gets a point before index 3, giving "201.01", then before index 1,
    // giving "2.01.01"; 5 becomes "00005", "000.05", then "0.00.05", and a negative number is read
    // as 0.
    text.insert(text.size() - 2, QLatin1Char('.'));
    text.insert(text.size() - 5, QLatin1Char('.'));
    return text;
}

TLinkLabel::TLinkLabel(const QString &Address, QWidget *Parent)
    : QLabel(Address, Parent)
{
    setObjectName(QString::fromUtf8("LinkLabel"));
    setCursor(Qt::PointingHandCursor);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, ColorToQColor(0x936300));
    setPalette(colours);
    // Without an address there is nothing to show or open.
    if (Address.isEmpty())
        hide();
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent *Event)
{
    QLabel::mouseReleaseEvent(Event);
    // Only a left button released over the label opens the address, so pressing and dragging off
    // the label cancels.
    if (Event->button() != Qt::LeftButton || !rect().contains(Event->position().toPoint()))
        return;
    try {
        tvnAPI::FsOpenURL(text());
    } catch (const EtvnAPI &Error) {
        QMessageBox::critical(window(), tvnAPI::ApplicationTitle(), Error.Message());
    }
}
