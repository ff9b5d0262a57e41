// helpshots: pictures of the program's dialogs for the help book, taken from
// the real main window (run under Xvfb by scripts/help-screenshots).
// Usage: helpshots PROGRAM_FOLDER OUTPUT_FOLDER
#include "AppUtils.h"
#include "FirstCardShots.h"
#include "ShotSteps.h"
#include "KardolanApp.h"
#include "TMainForm.h"
#include "tvnAPI.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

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
            ClickButton(Gallery, QString::fromUtf8("&ОК"));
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
    SetUpApplication(app);
    if (argc != 3) {
        std::fprintf(stderr, "usage: helpshots PROGRAM_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    tvnAPI::SetProgramDir(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(GetConfigDir());
    const QDir out(QString::fromLocal8Bit(argv[2]));

    std::unique_ptr<TMainForm> form(TSrzForm::Create<TMainForm>(QStringList{}));
    form->SetFreeOnClose(false);
    form->resize(1000, 720);
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        return 1;

    bool ok = Shoot([&] { QTest::keyClick(form.get(), Qt::Key_M, Qt::ControlModifier); },
                    out.filePath(QStringLiteral("ModelOptionsForm.png")));
    ok &= Shoot(Place(form.get(), QString::fromUtf8("Текстовый компонент"), {40, 40, 200, 50}),
                out.filePath(QStringLiteral("TextOptionsForm.png")));
    ok &= Shoot(Place(form.get(), QString::fromUtf8("Прямоугольник"), {60, 140, 160, 80}),
                out.filePath(QStringLiteral("LineOptionsForm.png")));
    bool gallery = false;
    ok &= Shoot(Place(form.get(), QString::fromUtf8("Изображение"), {300, 60, 120, 120}),
                out.filePath(QStringLiteral("ImageOptionsForm.png")), [&](QDialog *images) {
                    const auto openGallery = [&] { ClickButton(images, QString::fromUtf8("Картинки")); };
                    gallery = Shoot(openGallery, out.filePath(QStringLiteral("PictursForm.png")), {}, images);
                    // The region is chosen on a picture: the gallery's first one.
                    gallery &= Answer(openGallery, PickFirstPicture, images);
                    gallery &= Shoot([&] { ClickButton(images, QString::fromUtf8("Регион")); },
                                     out.filePath(QStringLiteral("PictureRegionForm.png")), {}, images);
                });
    ok &= gallery;
    // The print manager's preview window with the card drawn so far.
    form->activateWindow();
    ok &= QTest::qWaitForWindowActive(form.get());
    ok &= Shoot([&] { QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier); },
                out.filePath(QStringLiteral("PrintForm.png")));
    ok &= ShootFirstCard(out);
    return ok ? 0 : 1;
}
