// helpshots: pictures of the program's dialogs for the help book, taken from
// the real main window (run under Xvfb by scripts/help-screenshots). Beside
// the pictures it keeps shots.json: the source files of the window in each
// picture and their hash, by which the tests tell a picture that is older
// than its window. The windows speak the book's language.
// Usage: helpshots PROGRAM_FOLDER OUTPUT_FOLDER SOURCE_ROOT [LANGUAGE]
#include "AppUtils.h"
#include "FirstCardShots.h"
#include "ShotSteps.h"
#include "KardolanApp.h"
#include "TMainForm.h"
#include "TQSLCard.h"
#include "TSafeFileDevice.h"
#include "TShotManifest.h"
#include "tvnAPI.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QListWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <functional>
#include <memory>

using namespace HelpShots;

namespace {

// Takes the first picture of the gallery's current category and closes the
// gallery with it.
void PickFirstPicture(QDialog *Gallery)
{
    for (QListWidget *list : Gallery->findChildren<QListWidget *>()) {
        if (list->viewMode() == QListView::IconMode && list->count() > 0) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
            ClickButton(Gallery, Shown("DialogButtons", "&ОК"));
            break;
        }
    }
    if (Gallery->isVisible())
        Gallery->reject();
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: helpshots PROGRAM_FOLDER OUTPUT_FOLDER SOURCE_ROOT [LANGUAGE]\n");
        return 2;
    }
    SetUpApplication(app, argc == 5 ? QString::fromLatin1(argv[4]) : QStringLiteral("ru"));
    tvnAPI::SetProgramDir(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(GetConfigDir());
    const QDir out(QString::fromLocal8Bit(argv[2]));
    const QString root = QString::fromLocal8Bit(argv[3]);

    // Entries of pictures not taken here (or not this time) are kept.
    const QString manifestFile = out.filePath(QString::fromLatin1(TShotManifest::FileName));
    QJsonObject manifest;
    if (QFile existing(manifestFile); existing.open(QIODevice::ReadOnly))
        manifest = QJsonDocument::fromJson(existing.readAll()).object();
    // Shoot, and on success records the picture's window sources: the form's
    // own files, so that only a change of that window makes it stale.
    const auto take = [&](const QString &name, const QStringList &sources, const std::function<void()> &action,
                          const std::function<void(QDialog *)> &inside = {}, const QWidget *outer = nullptr) {
        const bool saved = Shoot(action, out.filePath(name), inside, outer);
        if (saved)
            manifest.insert(name, TShotManifest::Entry(root, sources));
        return saved;
    };
    const auto ownFiles = [](const QString &path) { return QStringList{path + QStringLiteral(".cpp"), path + QStringLiteral(".h")}; };

    std::unique_ptr<TMainForm> form(TSrzForm::Create<TMainForm>(QStringList{}));
    form->SetFreeOnClose(false);
    form->resize(1024, 720);
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        return 1;

    bool ok = take(QStringLiteral("ModelOptionsForm.png"), ownFiles(QStringLiteral("dialogs/TModelOptionsForm")),
                   [&] { QTest::keyClick(form.get(), Qt::Key_M, Qt::ControlModifier); });
    ok &= take(QStringLiteral("TextOptionsForm.png"), ownFiles(QStringLiteral("dialogs/TTextOptionsForm")),
               Place(form.get(), Shown("TMainForm", "Текстовый компонент"), {40, 40, 200, 50}));
    ok &= take(QStringLiteral("LineOptionsForm.png"), ownFiles(QStringLiteral("dialogs/TLineOptionsForm")),
               Place(form.get(), Shown("TMainForm", "Прямоугольник"), {60, 140, 160, 80}));
    bool gallery = false;
    ok &= take(QStringLiteral("ImageOptionsForm.png"), ownFiles(QStringLiteral("dialogs/TImageOptionsForm")),
               Place(form.get(), Shown("TMainForm", "Изображение"), {300, 60, 120, 120}), [&](QDialog *images) {
                   const auto openGallery = [&] { ClickButton(images, Shown("TPictureFrame", "Картинки")); };
                   gallery = take(QStringLiteral("PictursForm.png"), ownFiles(QStringLiteral("dialogs/TPictursForm")),
                                  openGallery, {}, images);
                   // The region is chosen on a picture: the gallery's first one.
                   gallery &= Answer(openGallery, PickFirstPicture, images);
                   gallery &= take(QStringLiteral("PictureRegionForm.png"),
                                   ownFiles(QStringLiteral("dialogs/TPictureRegionForm")),
                                   [&] { ClickButton(images, Shown("TPictureFrame", "Регион")); }, {}, images);
               });
    ok &= gallery;
    // The print manager's preview window with the card drawn so far, and its
    // own sheet.
    form->activateWindow();
    ok &= QTest::qWaitForWindowActive(form.get());
    bool sheet = false;
    ok &= take(QStringLiteral("PrintForm.png"), ownFiles(QStringLiteral("outside/tvnlibpm/TPmPreviewForm")),
               [&] { QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier); }, [&](QDialog *preview) {
                   sheet = take(QStringLiteral("PmSheetForm.png"), ownFiles(QStringLiteral("outside/tvnlibpm/TPmSheetForm")),
                                [&] { ClickButton(preview, Shown("TPmPreviewForm", "Свой лист...")); }, {}, preview);
               });
    ok &= sheet;
    // The log's windows and the about box.
    const QString logPage = Shown("TMainForm", "Журнал");
    ok &= take(QStringLiteral("LogImportForm.png"), ownFiles(QStringLiteral("shell/TLogImportForm")),
               [&] { ClickRibbon(form.get(), logPage, Shown("TMainForm", "Импорт...")); });
    ok &= take(QStringLiteral("LogMappingForm.png"), ownFiles(QStringLiteral("shell/TLogMappingForm")),
               [&] { ClickRibbon(form.get(), logPage, Shown("TMainForm", "Поля и профиль станции...")); });
    ok &= take(QStringLiteral("AboutForm.png"), ownFiles(QStringLiteral("shell/TAboutForm")),
               [&] { ClickRibbon(form.get(), Shown("TMainForm", "Справка"), Shown("TMainForm", "О программе...")); });

    ok &= ShootFirstCard(out, [&](const QString &name, const QStringList &sources) {
        manifest.insert(name, TShotManifest::Entry(root, sources));
    });

    QString error;
    if (!TSafeFileDevice::WriteFile(manifestFile, QJsonDocument(manifest).toJson(), &error)) {
        std::fprintf(stderr, "helpshots: %s: %s\n", qPrintable(manifestFile), qPrintable(error));
        return 1;
    }
    return ok ? 0 : 1;
}
