/*
 * Builds the fixed-size About dialog: labels, a link and an OK button placed at absolute positions
 * over a vertical gradient. The version labels stay empty until FillVersions is called.
 */
#include "TAboutForm.h"

#include "AppUtils.h"
#include "ProgramVersion.h"
#include "QSLTypes.h"
#include "tvnAPI.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

TAboutForm::TAboutForm(QWidget *Owner)
    : QDialog(Owner)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(tr("О программе..."));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    // Every child sits at fixed pixel positions within this 313 by 272 area, so changing the size
    // means moving them too.
    setFixedSize(313, 272);

    ProductLabel = new QLabel(ApplicationTitle(), this);
    ProductLabel->setObjectName(QStringLiteral("ProductLabel"));
    QFont product(QStringLiteral("Times New Roman"), 18);
    product.setBold(true);
    ProductLabel->setFont(product);
    ProductLabel->setGeometry(16, 16, 281, 36);

    DescriptionLabel = new QLabel(tr("Визуальный конструктор QSL-карточек и наклеек."), this);
    DescriptionLabel->setObjectName(QStringLiteral("DescriptionLabel"));
    QFont bold = font();
    bold.setBold(true);
    DescriptionLabel->setFont(bold);
    DescriptionLabel->setWordWrap(true);
    DescriptionLabel->setGeometry(16, 60, 281, 36);

    VersionLabel = new QLabel(this);
    VersionLabel->setObjectName(QStringLiteral("VersionLabel"));
    VersionLabel->setGeometry(16, 112, 281, 16);
    auto *apiCaption = new QLabel(tr("Версия Tervani API:"), this);
    apiCaption->setGeometry(16, 136, 120, 16);
    ApiVersionLabel = new QLabel(this);
    ApiVersionLabel->setObjectName(QStringLiteral("ApiVersionLabel"));
    ApiVersionLabel->setGeometry(136, 136, 161, 16);

    LinkLabel = new TLinkLabel(ReadProgramVersion().HomePage, this);
    LinkLabel->setGeometry(16, 168, 281, 16);

    OkButton = new QPushButton(tr("ОК"), this);
    OkButton->setDefault(true);
    OkButton->setGeometry(116, 228, 81, 25);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);

    // Centres the dialog on the owner's top-level frame. For example, an 800 by 600 frame at (100,
    // 50) puts the dialog at (343, 214).
    if (Owner) {
        const QRect owner = Owner->window()->frameGeometry();
        move(owner.left() + (owner.width() - width()) / 2, owner.top() + (owner.height() - height()) / 2);
    }
}

// Kept out of the constructor, so the caller can handle a failing version call after the dialog
// exists.
void TAboutForm::FillVersions()
{
    VersionLabel->setText(VersionText(ReadProgramVersion()));
    ApiVersionLabel->setText(InterfaceVersionText(tvnAPI::FsGetVersion()));
}

void TAboutForm::paintEvent(QPaintEvent *)
{
    // The darker colour at the top fading down into the paler one.
    QPainter painter(this);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, ColorToQColor(0x5AD2F5));
    sky.setColorAt(1, ColorToQColor(0xDFF7FD));
    // Fills the whole client area on every paint. QLabel draws no background fill by default, so
    // the gradient shows behind the labels.
    painter.fillRect(rect(), sky);
}
