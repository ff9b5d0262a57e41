#include "TSrzForm.h"

#include "TSrzFormClosedEvent.h"
#include "TSafeFileDevice.h"
#include "TVisibleManager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMetaProperty>
#include <QScreen>

namespace {

const QLatin1String IntegerType("Integer");
const QLatin1String FloatType("Float");
const QLatin1String StringType("String");

// A window further than this inside the screen's right or bottom edge is
// taken as lost.
constexpr int OffScreenMargin = 50;
// A point this far above and right of a window's inside lies on its title bar.
constexpr int OnTitleBar = 10;

// The first element of that name anywhere in the document.
QDomElement FindElement(const QDomDocument &document, const QString &name)
{
    return document.elementsByTagName(name).item(0).toElement();
}

bool ReadInteger(const QDomDocument &document, const QString &name, int &value)
{
    const QDomElement element = FindElement(document, name);
    bool ok = false;
    if (!element.isNull())
        value = element.text().toInt(&ok);
    return ok;
}

// Numbers in the settings keep the Russian decimal comma they have always
// had, whatever the interface language.
QLocale SettingsLocale()
{
    return QLocale(QLocale::Russian, QLocale::Russia);
}

bool IsPersisted(const QMetaProperty &property)
{
    return property.name()[0] == '_';
}

// How a property is written: Integer, Float, String, or not at all (empty).
QLatin1String KindOf(const QMetaProperty &property)
{
    if (property.isEnumType())
        return IntegerType;
    switch (property.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::QChar:
        return IntegerType;
    case QMetaType::Float:
    case QMetaType::Double:
        return FloatType;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return StringType;
    default:
        return QLatin1String();
    }
}

// The ordinal value of an integer-kind property as decimal text.
QString OrdinalText(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QChar:
        return QString::number(value.toChar().unicode());
    case QMetaType::Bool:
        return QString::number(value.toBool() ? 1 : 0);
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QString::number(value.toULongLong());
    default:
        return QString::number(value.toLongLong());
    }
}

} // namespace

TSrzForm::TSrzForm(QWidget *Owner) : QDialog(Owner)
{
    setProperty(FormMarker, 1);
}

TSrzForm::~TSrzForm() = default;

QWidget *TSrzForm::ApplicationMainForm()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->property(MainFormMarker).isValid())
            return window;
    }
    return nullptr;
}

QString TSrzForm::SettingsFileName() const
{
    // Forms without an object name go by their class name without the 'T'.
    QString form = objectName();
    if (form.isEmpty()) {
        form = QString::fromLatin1(metaObject()->className());
        if (form.startsWith(QLatin1Char('T')))
            form.remove(0, 1);
    }
    return SettingsFileName(form);
}

QString TSrzForm::SettingsFileName(const QString &FormName)
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return program.toLower() + QLatin1Char('.') + FormName.toLower() + QLatin1String(".config.xml");
}

QString TSrzForm::StoredValue(const QString &File, const QString &Name)
{
    QFile file(File);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return QString();
    return FindElement(document, Name).text();
}

void TSrzForm::AfterConstruction()
{
    FEnabledSrz = !FConfigPath.isEmpty();
    if (FEnabledSrz) {
        if (!FManualPath)
            FConfigPath = QDir(FConfigPath).filePath(SettingsFileName());
        LoadSerialization();
    }
    if (OnCreated)
        OnCreated(this);
}

void TSrzForm::SetBlendValue(uchar Value)
{
    FBlendValue = Value;
    ApplyBlend();
}

void TSrzForm::SetAlphaBlend(bool Value)
{
    FAlphaBlend = Value;
    ApplyBlend();
}

void TSrzForm::ApplyBlend()
{
    setWindowOpacity(FAlphaBlend ? FBlendValue / 255.0 : 1.0);
}

bool TSrzForm::IsSizeable() const
{
    return minimumSize() != maximumSize();
}

int TSrzForm::WindowStateValue() const
{
    if (windowState() & Qt::WindowMinimized)
        return 1;
    return windowState() & Qt::WindowMaximized ? 2 : 0;
}

void TSrzForm::DeleteSettingsFile()
{
    // Removes a link standing for the file as a link.
    QFile::remove(FConfigPath);
}

void TSrzForm::LoadSerialization()
{
    if (QFileInfo::exists(FConfigPath) && !ApplySettings())
        DeleteSettingsFile();
}

bool TSrzForm::ApplySettings()
{
    QFile file(FConfigPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDomDocument document;
    if (!document.setContent(&file) || FindElement(document, QStringLiteral("Configuration")).isNull())
        return false;

    int state = 0;
    if (!ReadInteger(document, QStringLiteral("WindowState"), state) || state < 0 || state > 2)
        return false;
    // A window saved minimised opens as it was designed.
    if (state == 2)
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    if (state == 0) {
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
        // Left and Top are applied together; a fault further on leaves them
        // in place. A window whose title bar would be on no screen keeps its
        // designed placement.
        int left = 0, top = 0;
        if (!ReadInteger(document, QStringLiteral("Left"), left) || !ReadInteger(document, QStringLiteral("Top"), top))
            return false;
        if (TitleOnScreen(QPoint(left, top)))
            setGeometry(QRect(QPoint(left, top), size()));
        const auto apply = [&](const char *name, const auto &set) {
            int value = 0;
            if (!ReadInteger(document, QLatin1String(name), value))
                return false;
            set(value);
            return true;
        };
        if (IsSizeable()
            && (!apply("Width", [this](int v) { resize(v, height()); })
                || !apply("Height", [this](int v) { resize(width(), v); })))
            return false;
    }

    if (!ReadInteger(document, QStringLiteral("Tag"), Tag))
        return false;

    const QDomElement root = FindElement(document, QStringLiteral("Configuration"));
    for (QDomElement child = root.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (child.tagName().startsWith(QLatin1Char('_')) && !ApplyProperty(child))
            return false;
    }

    if (OnLoadSerialization)
        OnLoadSerialization(this);
    return true;
}

bool TSrzForm::ApplyProperty(const QDomElement &Element)
{
    const int index = metaObject()->indexOfProperty(Element.tagName().toUtf8().constData());
    if (index < 0)
        return true; // no such option on this form
    const QMetaProperty property = metaObject()->property(index);
    if (!property.isWritable())
        return true;

    const QString type = Element.attribute(QStringLiteral("type"));
    const QString text = Element.text();
    QVariant value;
    if (type == IntegerType) {
        bool ok = false;
        const qlonglong ordinal = text.toLongLong(&ok);
        if (!ok)
            return false;
        value = property.metaType().id() == QMetaType::QChar
                    ? QVariant(QChar(static_cast<char16_t>(ordinal)))
                    : QVariant(ordinal);
    } else if (type == FloatType) {
        bool ok = false;
        const double number = SettingsLocale().toDouble(text, &ok);
        value = ok ? number : 0.0;
    } else {
        value = text;
    }
    return property.write(this, value);
}

bool TSrzForm::TitleOnScreen(const QPoint &Inside)
{
    // The title bar lies just above the inside's top-left corner; its start
    // must be on some screen, or the window cannot be grabbed and moved. A
    // window within a few pixels of the main screen's right or bottom edge
    // counts as lost as well.
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (primary
        && (Inside.x() > primary->size().width() - OffScreenMargin
            || Inside.y() > primary->size().height() - OffScreenMargin))
        return false;
    return QGuiApplication::screenAt(Inside + QPoint(OnTitleBar, -OnTitleBar)) != nullptr;
}

void TSrzForm::AppendValue(QDomDocument &Document, const QString &Name, const QString &Type,
                           const QString &Text)
{
    QDomElement element = Document.createElement(Name);
    element.setAttribute(QStringLiteral("type"), Type);
    element.appendChild(Document.createTextNode(Text));
    Document.documentElement().appendChild(element);
}

void TSrzForm::SaveSerialization()
{
    if (!QFileInfo(FConfigPath).absoluteDir().exists())
        return;
    QDomDocument document;
    document.setContent(QByteArrayLiteral("<?xml version=\"1.0\" ?><Configuration/>"));

    // The placement of the window's inside: it is restored exactly whatever
    // frame the window manager adds. A maximised window keeps its normal one.
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    const std::pair<const char *, int> placement[] = {
        {"Left", normal.x()}, {"Top", normal.y()}, {"Width", normal.width()}, {"Height", normal.height()},
        {"WindowState", WindowStateValue()}, {"Tag", Tag}};
    for (const auto &[name, value] : placement)
        AppendValue(document, QLatin1String(name), IntegerType, QString::number(value));

    const QMetaObject *meta = metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QLatin1String kind = KindOf(property);
        if (!IsPersisted(property) || kind.isEmpty())
            continue;
        const QVariant value = property.read(this);
        QString text;
        if (kind == IntegerType)
            text = property.isEnumType() ? QString::number(value.toInt()) : OrdinalText(value);
        else if (kind == FloatType)
            text = SettingsLocale().toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        else
            text = value.toString();
        AppendValue(document, QLatin1String(property.name()), kind, text);
    }

    // The old file is replaced only by a complete new one; a short write (a
    // full disk) must not be committed.
    if (!TSafeFileDevice::WriteFile(FConfigPath, document.toByteArray(2)))
        DeleteSettingsFile();
}

void TSrzForm::SetVisible(bool Visible)
{
    if (!FIsHided)
        TVisibleManager::SetWindowVisible(this, Visible);
}

void TSrzForm::setVisible(bool Visible)
{
    if (Visible != isVisible() && OnShowing)
        OnShowing(this, Visible);
    QDialog::setVisible(Visible);
}

void TSrzForm::done(int Result)
{
    if (FEnabledSrz && !FManualSave)
        SaveSerialization();
    if (!isModal() && FFreeOnClose && this != ApplicationMainForm()) {
        if (QWidget *main = ApplicationMainForm()) {
            TSrzFormClosedEvent closed(QLatin1String(ClosedMessageText), effectiveWinId());
            QCoreApplication::sendEvent(main, &closed);
        }
        deleteLater();
    }
    QDialog::done(Result);
}
