// The longest the battle view keeps the window's event loop from running, on a table of
// lopsided and huge battles: each is typed into the view key by key and then Calculate is
// pressed, while a timer that should fire every millisecond records the longest gap between
// its ticks and the application times every event the window's thread handles. Run with
// QT_QPA_PLATFORM=offscreen where there is no display.

#include <quarn/battle_view.h>
#include <quarn/main_window.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

struct Battle {
    const char* name;
    const char* attackers;
    const char* defenders;
};

const Battle battles[] = {
    {"10000 v 1", "10000", "1"},
    {"9999 v 3", "9999", "3"},
    {"5000 v 2", "5000", "2"},
    {"1 v 10000", "1", "10000"},
    {"10000 v 10000", "10000", "10000"},
    {"10000 v a chain of 100 x 100", "10000", nullptr},
    {"10000 v a chain of 10000 x 1", "10000", nullptr},
};

// The processor time of the calling thread, in milliseconds.
double threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Times each event the window's thread handles from its event loop: the processor time it
// spends, which is what the program makes the user wait for, apart from the time the system
// gives to other threads and programs (on a busy machine the gaps between ticks hold both).
class TimingApplication : public QApplication {
  public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        if (depth_ > 0) {
            return QApplication::notify(receiver, event);
        }
        ++depth_;
        const double start = threadMilliseconds();
        const bool handled = QApplication::notify(receiver, event);
        longest_ = std::max(longest_, threadMilliseconds() - start);
        --depth_;
        return handled;
    }
    void reset() { longest_ = 0.0; }
    double longest() const { return longest_; }

  private:
    int depth_ = 0;
    double longest_ = 0.0;
};

// Records the longest gap between the ticks of a 1 ms timer since the last reset.
class Heartbeat {
  public:
    Heartbeat() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout,
                         [this] { longest_ = std::max(longest_, clock_.restart()); });
        clock_.start();
        timer_.start();
    }
    void reset() {
        clock_.restart();
        longest_ = 0;
    }
    qint64 longest() const { return longest_; }

  private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

QString chainOf(int territories, int each) {
    QStringList counts;
    for (int index = 0; index < territories; ++index) {
        counts << QString::number(each);
    }
    return counts.join(QLatin1Char(','));
}

void typeInto(QLineEdit& box, const QString& text) {
    box.setFocus();
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_Delete);
    // Long chains are pasted, not typed: typing 20,000 keys says nothing more.
    if (text.size() > 40) {
        box.insert(text);
    } else {
        QTest::keyClicks(&box, text);
    }
}

} // namespace

int main(int argc, char** argv) {
    TimingApplication application(argc, argv);
    quarn::MainWindow window;
    window.show();
    window.showBattleView();
    quarn::BattleView& view = window.battleView();
    auto& attackers = *view.findChild<QLineEdit*>(QStringLiteral("attackersBox"));
    auto& defenders = *view.findChild<QLineEdit*>(QStringLiteral("defendersBox"));
    const auto& chance = *view.findChild<QLabel*>(QStringLiteral("chanceFigure"));
    QTest::qWait(500);

    Heartbeat heartbeat;
    std::printf("| battle | typed and worked out in | longest gap between ticks | longest event "
                "handled, processor time |\n|---|---:|---:|---:|\n");
    for (const Battle& battle : battles) {
        const QString chain =
            battle.defenders != nullptr
                ? QString::fromLatin1(battle.defenders)
                : (QString::fromLatin1(battle.name).contains(QStringLiteral("10000 x 1"))
                       ? chainOf(10000, 1)
                       : chainOf(100, 100));
        QTest::qWait(300);
        heartbeat.reset();
        application.reset();
        QElapsedTimer clock;
        clock.start();
        typeInto(attackers, QString::fromLatin1(battle.attackers));
        typeInto(defenders, chain);
        QTest::keyClick(&defenders, Qt::Key_Return);
        // Until the answer shows and the view has drawn it.
        const bool ended = QTest::qWaitFor([&] { return !view.isWorking(); }, 600000);
        const qint64 elapsed = clock.elapsed();
        const bool done = ended && chance.text() != QStringLiteral("\u2013");
        QTest::qWait(100);
        std::printf("| %s | %s%.2f s | %lld ms | %.1f ms |\n", battle.name,
                    done ? "" : "(no answer) ", static_cast<double>(elapsed) / 1000.0,
                    static_cast<long long>(heartbeat.longest()), application.longest());
        std::fflush(stdout);
    }
    return 0;
}
