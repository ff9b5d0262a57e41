// Steps the screenshot tool takes in the real windows: answering the modal
// dialog an action opens, pressing buttons and ribbon commands, drawing a
// component on the card.
#pragma once

#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace HelpShots {

// Hands the next modal dialog (other than Outer) to Inside once it has laid
// out and painted, and returns at once: for a dialog that opens only after
// the one now shown has closed. The flag turns true once Inside has run.
std::shared_ptr<bool> AnswerNext(const std::function<void(QDialog *)> &Inside, const QWidget *Outer = nullptr);

// Runs Action and hands the modal dialog it opens (other than Outer) to
// Inside once the dialog has laid out and painted; Inside closes it.
bool Answer(const std::function<void()> &Action, const std::function<void(QDialog *)> &Inside,
            const QWidget *Outer = nullptr);

// Saves what Window shows as File and says so on the standard output.
bool Save(QWidget *Window, const QString &File);

// Runs Action and saves the modal dialog it opens (other than Outer) as File;
// Inside then works in the dialog before it is closed.
bool Shoot(const std::function<void()> &Action, const QString &File,
           const std::function<void(QDialog *)> &Inside = {}, const QWidget *Outer = nullptr);

// The text the windows show for Russian, a source text of Context, in the
// interface language the tool runs in.
QString Shown(const char *Context, const char *Russian);

// Clicks the button captioned Caption inside Dialog.
void ClickButton(QWidget *Dialog, const QString &Caption);

// Opens the ribbon page Page and clicks its command Command; when Page does
// not hold it (its caption read in another language), the page that does.
void ClickRibbon(QWidget *Form, const QString &Page, const QString &Command);

// Picks a component tool and draws the component; its properties open.
std::function<void()> Place(QWidget *Form, const QString &Tool, QRect Where);

} // namespace HelpShots
