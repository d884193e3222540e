// A bare Qt window with the game main window's widgets in the same places (eight
// buttons, two gauges, two headings, 547x455), painting a marker where the egg shows.
// Run with "floor" it also repaints the pet's 38x32 walking rectangle five times a
// second, which is what Qt itself costs per walking step; run with "play" it also
// repaints three falling 32x34 rectangles every 10 ms, as play time changes them.

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <cstring>

namespace {

const QColor Teal(0, 128, 128);
const QColor EggShell(0xDC, 0xDC, 0xD4);
const QPoint EggPlace(256, 344);
// The egg's 32 pixels plus one walking step of 100 twips, as the game repaints a step.
const QRect WalkingRect(EggPlace, QSize(38, 32));

// Teal with the egg's shell colour in the middle: what the launcher waits for.
QImage eggMarker()
{
    QImage marker(32, 32, QImage::Format_RGB32);
    marker.fill(Teal);
    QPainter painter(&marker);
    painter.fillRect(8, 8, 16, 16, EggShell);
    return marker;
}

class BareWindow : public QWidget {
public:
    BareWindow() : marker_(eggMarker())
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setWindowTitle(QStringLiteral("Bare window"));
        setFixedSize(547, 455);
        addButtons();
        addGauge(QStringLiteral("Бодрость"), 64, QStringLiteral("bodrost"), 80, 42);
        addGauge(QStringLiteral("Сытость"), 136, QStringLiteral("sitost"), 152, 41);
    }

    void repaintWalkingRect() { update(WalkingRect); }

    void repaintFallingRects()
    {
        for (int& top : fallingTops_) {
            top = (top + 1 + (++falls_ % 3 == 0)) % height();
            update(QRect(FallingLefts[&top - fallingTops_], top, 32, 34));
        }
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), Teal);
        painter.drawImage(EggPlace, marker_);
    }

private:
    void addButtons()
    {
        // Left edges in pixels, in the game's tab order; all 57x25 at the top edge 400.
        const std::pair<const char*, int> buttons[] = {
            {"Умереть", 8},  {"Спать", 72},  {"Ходить", 136}, {"Играть", 200},
            {"Робот", 264},  {"Кормить", 328}, {"Выход", 480}, {"Лечить", 392},
        };
        QPushButton* first = nullptr;
        for (const auto& [caption, left] : buttons) {
            auto* button = new QPushButton(QString::fromUtf8(caption), this);
            button->setGeometry(left, 400, 57, 25);
            if (!first)
                first = button;
        }
        // The die button starts with the focus, as in the game.
        first->setFocus();
    }

    void addGauge(const QString& heading, int headingTop, const QString& hint, int top, int height)
    {
        auto* label = new QLabel(heading, this);
        label->setAutoFillBackground(true);
        label->setGeometry(352, headingTop, 185, 17);
        auto* slider = new QSlider(Qt::Horizontal, this);
        slider->setRange(0, 100);
        slider->setValue(100);
        slider->setToolTip(hint);
        slider->setAccessibleName(hint);
        slider->setAutoFillBackground(true);
        slider->setGeometry(352, top, 185, height);
    }

    static constexpr int FallingLefts[] = {232, 200, 67};
    int fallingTops_[3] = {0, 150, 300};
    int falls_ = 0;
    const QImage marker_;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    BareWindow window;
    window.show();
    QTimer walkingPace;
    QTimer fallingPace;
    const bool play = argc > 1 && std::strcmp(argv[1], "play") == 0;
    if (play || (argc > 1 && std::strcmp(argv[1], "floor") == 0)) {
        walkingPace.setTimerType(Qt::PreciseTimer);
        QObject::connect(&walkingPace, &QTimer::timeout, &window, &BareWindow::repaintWalkingRect);
        walkingPace.start(200);
    }
    if (play) {
        fallingPace.setTimerType(Qt::PreciseTimer);
        QObject::connect(&fallingPace, &QTimer::timeout, &window, &BareWindow::repaintFallingRects);
        fallingPace.start(10);
    }
    return app.exec();
}
