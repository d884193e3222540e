#include "game_keys.h"

#include "activities/game.h"
#include "qt_driver.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>

#include <utility>

namespace {

// The key codes the game's key handler knows the arrow keys by.
qint16 gameKeyCode(int qtKey)
{
    return qtKey == Qt::Key_Left ? 37 : 39;
}

void createQuitKeys(QWidget& window, std::function<void()> quit)
{
    // The desktop's quit keys, and Ctrl+Q also where the desktop names none (a Windows-like key scheme).
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Quit);
    if (const QKeySequence ctrlQ(Qt::CTRL | Qt::Key_Q); !keys.contains(ctrlQ))
        keys << ctrlQ;
    auto* shortcut = new QShortcut(&window);
    shortcut->setKeys(keys);
    // In the food menu too; the handler runs even while the exit button is greyed out.
    shortcut->setContext(Qt::ApplicationShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &window, std::move(quit));
}

} // namespace

GameKeys::GameKeys(QWidget& window, Game& game, QtDriver& driver, std::function<void()> quit)
    : QObject(&window), window_(window), game_(game), driver_(driver)
{
    qApp->installEventFilter(this);
    createQuitKeys(window, std::move(quit));
}

bool GameKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()
        || static_cast<QWidget*>(watched)->window() != &window_)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (auto* button = qobject_cast<QPushButton*>(watched); button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
    if (key->key() != Qt::Key_Left && key->key() != Qt::Key_Right)
        return false;
    const qint16 code = gameKeyCode(key->key());
    const auto shift = qint16(key->modifiers() & Qt::ShiftModifier ? 1 : 0);
    driver_.dispatch([this, code, shift] { game_.form1.Form_KeyDown(code, shift); });
    return true;
}
