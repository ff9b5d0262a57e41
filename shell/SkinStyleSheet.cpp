/*
 * Supplies the Qt style sheet text for a skin by name. One name is known, and every other name
 * yields an empty string.
 */
#include "SkinStyleSheet.h"

// Most rules select widgets by object name (#Ribbon, #RibbonLarge and so on), so a widget takes
// its look only when its objectName matches exactly. QStatusBar and QMenu are matched by class.
// The :hover, :pressed, :checked, :disabled and :focus states give the buttons visible feedback.
// Each qlineargradient runs top to bottom, from y1:0 to y2:1. menu-indicator with no image hides
// the arrow Qt draws on a button that has a menu.
QString SkinStyleSheet(const QString &Name)
{
    // The comparison is exact and case-sensitive, so a name that differs only in case or spacing
    // gets no style sheet.
    if (Name != QLatin1String("Office 2007 Blue"))
        return QString();
    // Pale blue ribbon with darker group captions, blue status bar.
    return QStringLiteral(R"(
#Ribbon { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #DCE8F6, stop:1 #C4D7EE); border-bottom: 1px solid #8DB2E3; }
#RibbonCaption { color: #3E6AAA; font-weight: bold; }
#RibbonPages { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #F5F9FE, stop:0.2 #E3EDFA, stop:1 #C7D9F1); border: 1px solid #8DB2E3; border-radius: 3px; }
#RibbonTabs::tab { background: transparent; color: #15428B; padding: 3px 14px; border: 1px solid transparent; border-bottom: none; border-top-left-radius: 3px; border-top-right-radius: 3px; }
#RibbonTabs::tab:selected { background: #F5F9FE; border-color: #8DB2E3; }
#RibbonTabs::tab:hover:!selected { background: #E8F1FC; }
#RibbonGroup { border: 1px solid #A9C4E7; border-radius: 3px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #F3F7FD, stop:1 #DAE6F6); }
#RibbonGroupCaption { color: #3E6AAA; background: #C2D8F2; border-top: 1px solid #A9C4E7; padding: 0px 4px; }
#RibbonLarge, #RibbonSmall { color: #15428B; border: 1px solid transparent; border-radius: 2px; padding: 1px; }
#RibbonLarge:hover, #RibbonSmall:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFF9DA, stop:1 #FFE38A); border-color: #DBCE99; }
#RibbonLarge:pressed, #RibbonSmall:pressed, #RibbonLarge:checked, #RibbonSmall:checked { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FCD39B, stop:1 #FBB35A); border-color: #C28A30; }
#RibbonLarge:disabled, #RibbonSmall:disabled { color: #8D9AAB; }
#RibbonLarge:focus, #RibbonSmall:focus, #RibbonQuickAccess QToolButton:focus, #RibbonAppButton:focus { border: 1px dotted #15428B; }
#RibbonTabs::tab:focus { border: 1px dotted #15428B; border-bottom: none; }
#RibbonGroup QCheckBox:focus { border: 1px dotted #15428B; }
#MenuHeading { color: #15428B; background: #DCE8F6; border-bottom: 1px solid #A9C4E7; }
#RibbonAppButton { border: 1px solid #7596C5; border-radius: 19px; background: qradialgradient(cx:0.5, cy:0.35, radius:0.7, fx:0.5, fy:0.3, stop:0 #FFFFFF, stop:0.6 #C6DAF3, stop:1 #7FA4D8); }
#RibbonAppButton::menu-indicator { image: none; }
#RibbonQuickAccess QToolButton { border: 1px solid transparent; border-radius: 2px; }
#RibbonQuickAccess QToolButton:hover { background: #FFE38A; border-color: #DBCE99; }
#RibbonGroup QCheckBox, #RibbonGroup QLabel { color: #15428B; }
QStatusBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #D6E5F7, stop:1 #B7CFEE); color: #15428B; border-top: 1px solid #8DB2E3; }
QStatusBar QLabel { color: #15428B; padding: 0px 6px; }
QStatusBar::item { border-left: 1px solid #8DB2E3; }
QMenu { background: #FAFCFE; border: 1px solid #8DB2E3; }
QMenu::item:selected { background: #FFE38A; color: black; }
QMenu::separator { height: 1px; background: #C5D5EA; margin: 3px 6px; }
)");
}
