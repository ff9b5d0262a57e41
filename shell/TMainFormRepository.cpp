// The main window's side of the component repository: storing the selection,
// placing entries by command or by a drop on the card, and the side panel.

#include "TMainForm.h"

#include "AppUtils.h"
#include "TQSLCard.h"
#include "TRepository.h"
#include "TRepositoryPanel.h"

#include <QAction>
#include <QBuffer>
#include <QDropEvent>
#include <QMimeData>

namespace {

// The name an entry starts with: a text's first line, the kind, or the size of a group.
QString EntryCaption(const std::vector<TQSLComponent *> &Chosen)
{
    if (Chosen.size() > 1)
        return TMainForm::tr("Группа компонентов (%1)").arg(Chosen.size());
    const TQSLComponent *C = Chosen.front();
    if (C->CompType() == qkText || C->CompType() == qkData) {
        const QString Line = C->Caption().section(u'\n', 0, 0).simplified().left(60);
        if (!Line.isEmpty())
            return Line;
    }
    return KindName(C->CompType());
}

} // namespace

QWidget *TMainForm::CreateRepositoryPanel(QWidget *Parent)
{
    FRepository = std::make_unique<TRepository>(GetConfigDir() + QStringLiteral("/Repository"));
    FRepositoryPanel = new TRepositoryPanel(*FRepository, Parent);
    FRepositoryPanel->hide();
    FRepositoryPanel->OnClose = [this] { mnuRepositoryPanel->setChecked(false); };
    FRepositoryPanel->OnPlace = [this](const QString &FileName) {
        RunGuarded([&] { PlaceRepositoryEntry(FileName); });
    };
    QSLCard1->setAcceptDrops(true);
    return FRepositoryPanel;
}

bool TMainForm::RepositoryPanelVisible() const
{
    return mnuRepositoryPanel->isChecked();
}

void TMainForm::SetRepositoryPanelVisible(bool Value)
{
    if (mnuRepositoryPanel->isChecked() != Value) {
        mnuRepositoryPanel->setChecked(Value); // comes back here through the command
        return;
    }
    if (Value == FRepositoryPanel->isVisibleTo(this))
        return;
    // Another running designer may have changed the folder meanwhile.
    if (Value)
        FRepositoryPanel->Refresh();
    FRepositoryPanel->setVisible(Value);
}

void TMainForm::AddToRepository(bool Move)
{
    const std::vector<TQSLComponent *> Chosen = QSLCard1->SelectedComponents();
    if (Chosen.empty())
        return;
    QBuffer Stream;
    Stream.open(QIODevice::WriteOnly);
    QSLCard1->SaveSelectionToStream(Stream);
    QString FileName;
    try {
        FileName = FRepository->Add(EntryCaption(Chosen), Stream.data(), TRepositoryPanel::Preview(Stream.data()));
    } catch (const std::exception &Error) {
        // A move that failed says where the components are.
        const QString Text =
            !Move               ? tr("Не удалось добавить в репозиторий. %1")
            : Chosen.size() > 1 ? tr("Не удалось добавить в репозиторий. %1 Компоненты остались на карточке.")
                                : tr("Не удалось добавить в репозиторий. %1 Компонент остался на карточке.");
        ShowMessageBox(Text.arg(ErrorMessage(Error)), mbIconError);
        return;
    }
    SetRepositoryPanelVisible(true);
    FRepositoryPanel->Refresh(FileName);
    if (Move)
        Delete();
}

bool TMainForm::PlaceRepositoryEntry(const QString &FileName, std::optional<QPoint> At)
{
    if (!QSLCard1->isVisible())
        return false;
    QByteArray Bytes;
    try {
        Bytes = FRepository->CardStream(FileName);
    } catch (const std::exception &Error) {
        ShowMessageBox(tr("Элемент репозитория нельзя поместить на карточку. %1").arg(ErrorMessage(Error)),
                       mbIconError);
        FRepositoryPanel->Refresh();
        return false;
    }
    if (FComponentType != 0)
        ChooseTool(0);
    QBuffer Stream(&Bytes);
    Stream.open(QIODevice::ReadOnly);
    if (QSLCard1->AddFromStream(Stream, At) == 0)
        return false;
    UpdateCommands();
    QSLCard1->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TMainForm::RepositoryDragEvent(QEvent *Event)
{
    const QEvent::Type Type = Event->type();
    if (Type != QEvent::DragEnter && Type != QEvent::DragMove && Type != QEvent::Drop)
        return false;
    auto *Drag = static_cast<QDropEvent *>(Event);
    if (!Drag->mimeData()->hasFormat(TRepositoryPanel::MimeType()))
        return false;
    Drag->acceptProposedAction();
    if (Type == QEvent::Drop) {
        const QString FileName = QString::fromUtf8(Drag->mimeData()->data(TRepositoryPanel::MimeType()));
        const QPoint At = Drag->position().toPoint();
        RunGuarded([&] { PlaceRepositoryEntry(FileName, At); });
    }
    return true;
}
