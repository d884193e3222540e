#include "window_controls.h"

#include "cached_button.h"
#include "caption_fit.h"
#include "gauge.h"
#include "scene/element_names.h"
#include "scene/scene.h"
#include "stage_view.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <utility>

namespace {

std::vector<const Element*> inTabOrder(const Scene& scene)
{
    std::vector<const Element*> byTabIndex;
    for (const Element& e : scene.elements()) {
        if (e.tabIndex >= 0)
            byTabIndex.push_back(&e);
    }
    std::sort(byTabIndex.begin(), byTabIndex.end(),
              [](const Element* a, const Element* b) { return a->tabIndex < b->tabIndex; });
    return byTabIndex;
}

} // namespace

WindowControls::WindowControls(QWidget& window, const Scene& scene, QWidget& followedBy,
                               std::function<void(const QString&)> click)
    : window_(window), click_(std::move(click))
{
    QWidget* first = nullptr;
    QWidget* previous = nullptr;
    for (const Element* e : inTabOrder(scene)) {
        QWidget* widget = createWidget(*e);
        widget->setGeometry(pixelRect(*e));
        if (widget->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        else
            first = widget;
        previous = widget;
    }
    QWidget::setTabOrder(previous, &followedBy);
    fitCaptions();
    // The focus starts on the lowest TabIndex that can take it: the die button.
    first->setFocus();
    describeGauges();
}

QWidget* WindowControls::createWidget(const Element& e)
{
    if (e.kind == ElementKind::Button) {
        auto* button = new CachedButton(e.caption, &window_);
        button->setObjectName(e.name);
        QObject::connect(button, &QPushButton::clicked, &window_, [this, name = e.name] { click_(name); });
        buttons_.push_back({&e, button, true});
        return button;
    }
    if (e.kind == ElementKind::Slider) {
        auto* slider = new Gauge(&window_);
        slider->setObjectName(e.name);
        slider->setRange(0, 100);
        slider->setToolTip(e.hint);
        slider->setAutoFillBackground(true);
        slider->setValue(e.value);
        gauges_.push_back({&e, slider, e.valueWrites});
        return slider;
    }
    auto* label = new QLabel(e.caption, &window_);
    label->setObjectName(e.name);
    label->setAutoFillBackground(true);
    headings_.push_back(label);
    return label;
}

// Each gauge is known by the heading above it, and says its value in words with it.
void WindowControls::describeGauges()
{
    using namespace MainWindowNames;
    for (const auto& [headingName, gaugeName] : {std::pair{Label2, Slider1}, std::pair{Label1, Slider2}}) {
        auto* heading = window_.findChild<QLabel*>(headingName);
        auto* gauge = window_.findChild<QSlider*>(gaugeName);
        heading->setBuddy(gauge);
        const auto describe = [heading, gauge] {
            gauge->setAccessibleDescription(
                //: a gauge as a screen reader says it: its heading, its value and its greatest value
                QCoreApplication::translate("MainWindow", "%1 %2 из %3").arg(heading->text(), QString::number(gauge->value()), QString::number(gauge->maximum())));
        };
        describe();
        QObject::connect(gauge, &QSlider::valueChanged, &window_, describe);
    }
}

// One size for the row of buttons, one for the gauges' headings.
void WindowControls::fitCaptions()
{
    std::vector<QWidget*> buttons;
    for (const ShownButton& button : buttons_)
        buttons.push_back(button.widget);
    fitCaptionRow(buttons);
    fitCaptionRow(headings_);
}

void WindowControls::refitCaptions()
{
    for (const ShownButton& button : buttons_)
        button.widget->setFont(QFont());
    for (QWidget* heading : headings_)
        heading->setFont(QFont());
    fitCaptions();
}

// Only what the game changed reaches a widget: an unchanged step costs nothing here.
void WindowControls::sync()
{
    for (ShownButton& button : buttons_) {
        if (button.enabled != button.element->enabled) {
            button.enabled = button.element->enabled;
            button.widget->setEnabled(button.enabled);
        }
    }
    // Every write by the game moves the thumb, so a thumb the player dragged goes back.
    for (ShownGauge& gauge : gauges_) {
        if (gauge.writes != gauge.element->valueWrites) {
            gauge.writes = gauge.element->valueWrites;
            gauge.widget->setValue(std::clamp(gauge.element->value, 0, 100));
        }
    }
}
