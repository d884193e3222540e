#include "food_menu_window.h"

#include "caption_fit.h"
#include "fixed_window.h"
#include "qt_driver.h"
#include "stage_view.h"

#include <QCloseEvent>
#include <QLabel>

namespace {

const QColor MenuColour(0, 192, 192);

} // namespace

FoodMenuWindow::FoodMenuWindow(Game& game, QtDriver& driver)
    : game_(game), driver_(driver), stage_(new StageView(game.menuScene, MenuColour, this))
{
    setWindowTitle(QStringLiteral("Food"));
    makeFixedWindow(this, (FoodMenuClientSize / TwipsPerPixel).toSize());
    stage_->setGeometry(rect());
    const Element& heading = game.menuScene.at(QStringLiteral("Label1"));
    auto* label = new QLabel(heading.caption, this);
    label->setObjectName(heading.name);
    label->setFont(*heading.font);
    label->setGeometry(pixelRect(heading));
    fitCaption(*label);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, MenuColour);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    connect(stage_, &StageView::imageClicked, this, &FoodMenuWindow::click);
}

void FoodMenuWindow::sync()
{
    stage_->sync();
}

void FoodMenuWindow::click(const QString& name)
{
    Form2& menu = game_.form2;
    if (name == u"Image1")
        driver_.dispatch([&menu] { menu.Image1_Click(); });
    else if (name == u"Image2")
        driver_.dispatch([&menu] { menu.Image2_Click(); });
    else if (name == u"Image3")
        driver_.dispatch([&menu] { menu.Image3_Click(); });
}

void FoodMenuWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    Form2& menu = game_.form2;
    driver_.dispatch([&menu] { menu.closedByCloseBox(); });
}
