// The board's speed, as ratios measured in one run:
//   startup_vs_bare_window  process start to the first drawn frame of the board with the
//                           shipped starting data, against a bare window shown the same way
//   startup_text_window_vs_bare_window
//                           the same for a bare window that draws one line of Chinese text in
//                           the board's font: what any start that shows text costs here
//   startup_vs_text_window  the board's start against that window's
//   startup_vs_text_window_2_cores
//                           the same with both confined to two cores (taskset -c 0,1)
//   startup_cpu_vs_text_window
//                           CPU time of all the process's threads up to the first frame,
//                           the board against the text window
//   full_repaint_vs_frame   one full repaint of the board at 1920 x 1080 against a 60 Hz frame
//   press_cpu_vs_frame      CPU time of one press, with the re-centring and repaint it causes
//   key_press_cpu_vs_frame  the same for a key press (Up or Down on the selected slot)
//   first_press_cpu_vs_frame  the same for the first press after start-up
//   press_area_vs_labels    area repainted for a press against the changed label's old and new boxes
//   startup_10mb_settings_vs_normal
//                           the board's start with an opt.ini of 10 MB (another section first)
//                           against its start with the shipped one, the same child runs
//   peak_rss_vs_bare_window peak resident memory (VmHWM) at the first drawn frame of the board
//                           with the shipped starting data, against the bare window; the same
//                           child runs as the start-up figure
//   journal_write_vs_frame  from a press to the score journal on the disk holding its score,
//                           against a 60 Hz frame: what a kill can lose
//   exit_vs_bare_window     from the close to the process's end: the board, after a press, closed
//                           with Yes to its question, against the bare window closed
//   startup_photo_vs_default
//                           the board's start with a phone photo as its background (an 8000 x
//                           6000 baseline JPEG made here), against the shipped background, in
//                           the same rounds
//   startup_progressive_photo_vs_default, peak_rss_progressive_photo_vs_default
//                           the same with a progressive JPEG of that photo, and its peak memory;
//                           these three are starts that find the photo's screen-sized copy in
//                           the cache folder, made by an earlier start
//   startup_photo_first_start_vs_default, startup_progressive_photo_first_start_vs_default,
//   peak_rss_progressive_photo_first_start_vs_default
//                           the same three for the first start after a new photo: no copy yet,
//                           the photo itself is decoded (and its copy written)
// Usage: board_bench [PROGRAM_FOLDER]   (default: the build's app folder)
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QProcess>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QScrollArea>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/entry.h"
#include "board/boardwindow.h"
#include "board/selection.h"
#include "widgets/aalabel.h"
#include "core/ansi.h"
#include "core/journal.h"
#include "core/readfile.h"
#include "widgets/errorbox.h"
#include "widgets/messagebox.h"
#include "widgets/picturebox.h"
#include "core/settings.h"

namespace {

// Slot 1 scores 9, shown and centred, so that the next press changes the label's width.
void startFromNine(BoardWindow& form) {
    core::ScoreTexts nine = form.scores().texts();
    nine[0] = "9";
    form.scores().replace(nine, core::ScoreCause::Restore);
    form.requestRecentre();
}

constexpr double kFrameMs = 1000.0 / 60.0;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// CPU time of all the process's threads so far, ended ones included.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A 1920 x 1080 screen at 96 dots per inch on the offscreen platform.
QString screenConfig() {
    static QTemporaryFile file(QDir::tempPath() + "/board_bench_XXXXXX.json");
    if (!file.isOpen() && file.open()) {
        file.write(R"({"screens":[{"name":"bench","x":0,"y":0,"width":1920,"height":1080,)"
                   R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
        file.flush();
    }
    return "offscreen:configfile=" + file.fileName();
}

// The process's peak resident memory in KiB, or -1.
long peakResidentKb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Child: shows the board or a bare window maximised and reports once its first frame is drawn,
// with its peak resident memory and CPU time at that moment. The board runs the program's own entry; its
// first frame counts only when the re-centring pass ran before it, so that the frame is the
// finished board and not one with labels still at their stored places.
void report(bool finished) {
    std::printf("%s %ld %.3f\n", finished ? "painted" : "unfinished", peakResidentKb(), cpuMs());
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

// Calls `painted` when `watched` is first painted.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* watched, std::function<void()> painted)
        : QObject(watched), watched_(watched), painted_(std::move(painted)) {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint && object == watched_ && painted_) std::exchange(painted_, nullptr)();
        return false;
    }

private:
    QWidget* watched_;
    std::function<void()> painted_;
};

// A bare window that draws one line of Chinese text in the board's font: the least a start
// that shows text needs (the font list and one font built), for comparison.
class TextWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QFont font(QStringLiteral("WenQuanYi Micro Hei"));
        font.setPointSize(30);
        p.setFont(font);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("星火队 0"));
    }
};

int firstFrameChild(int argc, char** argv, const QByteArray& mode) {
    const bool board = mode == "board";
    // The board's files are those of the program folder the child runs in.
    if (board) {
        core::SetProgramFolder(QDir::currentPath() + "/");
        return RunScoreboard(argc, argv, [](BoardWindow& form) {
            auto passBefore = std::make_shared<std::optional<bool>>();
            new FirstPaint(form.background(), [&form, passBefore] { *passBefore = form.recentrePassCount() > 0; });
            // Registered before the settings dialog is made, so that its building is not counted;
            // the score glyphs' warm-up, registered by the board itself, runs before it.
            form.whenFirstFrameDrawn([passBefore] { report(passBefore->value_or(false)); });
        });
    }
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> bare = mode == "text" ? std::make_unique<TextWindow>() : std::make_unique<QWidget>();
    // Runs once the whole frame is drawn and flushed.
    new FirstPaint(bare.get(), [] { QTimer::singleShot(0, [] { report(true); }); });
    bare->showMaximized();
    return app.exec();
}

struct ChildRun {
    double ms;         // process start to first frame
    double peakKb;     // VmHWM at the first frame
    double cpuMs;      // CPU time of all threads at the first frame
};

enum class Cores { All, Two };

// The children's cache folder, where a board keeps its background's copy: one kept across
// runs, and one emptied before each run that must find none.
QString cacheFolder(bool empty) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(empty ? "empty" : "kept");
    if (empty) QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

enum class Cache { Kept, Empty };

ChildRun runChild(const QString& self, const QString& mode, const QString& folder, Cores cores = Cores::All,
                  Cache cache = Cache::Kept) {
    QProcess child;
    child.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", screenConfig());
    env.insert("XDG_CACHE_HOME", cacheFolder(cache == Cache::Empty));
    child.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    if (cores == Cores::Two) child.start("taskset", {"-c", "0,1", self, "--first-frame", mode});
    else child.start(self, {"--first-frame", mode});
    while (!child.canReadLine())
        if (!child.waitForReadyRead(10000)) {
            std::fprintf(stderr, "board_bench: the %s child drew no frame\n", qPrintable(mode));
            std::exit(1);
        }
    const double ms = clock.nsecsElapsed() / 1e6;
    const QList<QByteArray> report = child.readLine().trimmed().split(' ');
    const double peakKb = report.value(1).toDouble();
    const double cpu = report.value(2).toDouble();
    if (report.value(0) == "unfinished") {
        std::fprintf(stderr, "board_bench: the %s child's first frame showed labels before their pass\n", qPrintable(mode));
        std::exit(1);
    }
    if (report.value(0) != "painted" || peakKb <= 0 || cpu <= 0) {
        std::fprintf(stderr, "board_bench: the %s child reported no peak memory or CPU time\n", qPrintable(mode));
        std::exit(1);
    }
    child.waitForFinished();
    return {ms, peakKb, cpu};
}

void send(QWidget* target, QEvent::Type type, QPoint at) {
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// Collects every region painted on the board, in client-area coordinates.
class PaintedArea : public QObject {
public:
    explicit PaintedArea(QWidget* client) : client_(client) { qApp->installEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* w = qobject_cast<QWidget*>(object);
            if (w && (w == client_ || w->parentWidget() == client_))
                region += static_cast<QPaintEvent*>(event)->region().translated(w == client_ ? QPoint() : w->pos());
        }
        return false;
    }
    QRegion region;

private:
    QWidget* client_;
};

void sendKey(QWidget* target, QEvent::Type type, Qt::Key key) {
    QKeyEvent event(type, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

qint64 monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Child: once its first frame is drawn, the board takes a press (its sound and journal start)
// and is closed with Yes to its question, or the bare window is closed. Prints the monotonic
// clock at the close; the process then ends as it would.
int exitChild(int argc, char** argv, const QByteArray& mode) {
    const auto closeNow = [](QWidget& window) {
        std::printf("%lld\n", static_cast<long long>(monotonicNs()));
        std::fflush(stdout);
        window.close();
    };
    if (mode == "board") {
        core::SetProgramFolder(QDir::currentPath() + "/");
        return RunScoreboard(argc, argv, [closeNow](BoardWindow& form) {
            form.whenFirstFrameDrawn([&form, closeNow] {
                QTimer::singleShot(0, &form, [&form, closeNow] {
                    QWidget* tile = form.tile(1);
                    const QPoint at(tile->width() - 10, tile->height() - 4);
                    send(tile, QEvent::MouseButtonPress, at);
                    send(tile, QEvent::MouseButtonRelease, at);
                    QCoreApplication::processEvents();
                    widgets::SetNextBoxAnswer(QStringLiteral("是"));
                    closeNow(form);
                });
            });
        });
    }
    QApplication app(argc, argv);
    QWidget bare;
    new FirstPaint(&bare, [&] { QTimer::singleShot(0, [&] { closeNow(bare); }); });
    bare.showMaximized();
    return app.exec();
}

// Milliseconds from an exit child's close until its process has ended.
double exitMs(const QString& self, const QString& mode, const QString& folder) {
    QProcess child;
    child.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", screenConfig());
    child.setProcessEnvironment(env);
    child.start(self, {"--exit", mode});
    while (!child.canReadLine())
        if (!child.waitForReadyRead(10000)) {
            std::fprintf(stderr, "board_bench: the %s child was never closed\n", qPrintable(mode));
            std::exit(1);
        }
    const qint64 closedAt = child.readLine().trimmed().toLongLong();
    if (!child.waitForFinished(10000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "board_bench: the %s child did not end after its close\n", qPrintable(mode));
        std::exit(1);
    }
    return (monotonicNs() - closedAt) / 1e6;
}

qint64 area(const QRegion& region) {
    qint64 sum = 0;
    for (const QRect& r : region) sum += qint64(r.width()) * r.height();
    return sum;
}

// A phone photo's stand-in: 8000 x 6000, smooth light and shade with fine grain and edges,
// at quality 90 (4:2:0), about as many bytes a pixel as a phone's own pictures.
QImage photo() {
    QImage image(8000, 6000, QImage::Format_RGB32);
    QRandomGenerator random(20261220);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = int(random.bounded(25u)) - 12;
            const int band = ((x / 97 + y / 61) % 7) * 9;  // edges every few dozen pixels
            const int r = 90 + x * 120 / 8000 + band + grain, g = 70 + y * 140 / 6000 + grain,
                      b = 160 - x * 60 / 8000 - y * 50 / 6000 + band / 2 + grain;
            line[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    return image;
}

// A copy of the program folder whose background is `picture`, written there as `name`.
QString folderWithBackground(const QString& folder, QTemporaryDir& into, const QImage& picture, const char* name,
                             bool progressive) {
    for (const char* sub : {"opt", "pic", "yx"}) {
        QDir().mkpath(into.filePath(sub));
        for (const QString& f : QDir(folder + "/" + sub).entryList(QDir::Files))
            QFile::copy(folder + "/" + sub + "/" + f, into.filePath(QString(sub) + "/" + f));
    }
    QFile::remove(into.filePath("opt/scores.journal"));
    QImageWriter writer(into.filePath(QString("pic/") + name), "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(picture)) {
        std::fprintf(stderr, "board_bench: cannot write the photo: %s\n", qPrintable(writer.errorString()));
        std::exit(1);
    }
    QFile ini(into.filePath("opt/opt.ini"));
    if (!ini.open(QIODevice::ReadOnly)) std::exit(1);
    QByteArray text = ini.readAll();
    ini.close();
    const qsizetype at = text.indexOf("beijing_pic="), end = text.indexOf("\r\n", at);
    if (at < 0 || end < 0) {
        std::fprintf(stderr, "board_bench: no beijing_pic in the starting settings\n");
        std::exit(1);
    }
    text.replace(at, end - at, QByteArray("beijing_pic=pic/") + name);
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate) || ini.write(text) != text.size()) std::exit(1);
    return into.path();
}

// A copy of the program folder whose opt.ini has 10 MB of another section before its own.
QString largeSettingsFolder(const QString& folder) {
    static QTemporaryDir dir;
    const QString copy = dir.path();
    for (const QString sub : {"opt", "pic", "yx"}) {
        QDir().mkpath(copy + "/" + sub);
        for (const QString& name : QDir(folder + "/" + sub).entryList(QDir::Files))
            QFile::copy(folder + "/" + sub + "/" + name, copy + "/" + sub + "/" + name);
    }
    QFile original(folder + "/opt/opt.ini");
    if (!original.open(QIODevice::ReadOnly)) return {};
    QByteArray text = "[other]\r\n";
    for (int i = 0; text.size() < (10 << 20); ++i) text += "k" + QByteArray::number(i) + "=" + QByteArray(60, 'x') + "\r\n";
    text += original.readAll();
    QFile::remove(copy + "/opt/opt.ini");
    QFile large(copy + "/opt/opt.ini");
    if (!large.open(QIODevice::WriteOnly) || large.write(text) != text.size()) return {};
    return copy;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && QByteArray(argv[1]) == "--first-frame") return firstFrameChild(argc, argv, argv[2]);
    if (argc >= 3 && QByteArray(argv[1]) == "--exit") return exitChild(argc, argv, argv[2]);

    const QString folder = QDir(argc >= 2 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(SCOREBOARD_APP_DIR)).absolutePath();
    qputenv("QT_QPA_PLATFORM", screenConfig().toLocal8Bit());
    QApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();

    // Start-up: children in turn, on all cores and on two, medians.
    std::vector<double> bare, board, text, board2, text2, barePeak, boardPeak, boardCpu, textCpu, boardLarge;
    const QString large = largeSettingsFolder(folder);
    if (large.isEmpty()) {
        std::fprintf(stderr, "board_bench: no folder with a large settings file could be made\n");
        return 1;
    }
    runChild(self, "bare", folder);  // warm the file cache
    runChild(self, "board", folder);
    runChild(self, "text", folder);
    runChild(self, "board", large);
    for (int i = 0; i < 9; ++i) {
        const ChildRun b = runChild(self, "bare", folder);
        const ChildRun f = runChild(self, "board", folder);
        const ChildRun t = runChild(self, "text", folder);
        boardLarge.push_back(runChild(self, "board", large).ms);
        board2.push_back(runChild(self, "board", folder, Cores::Two).ms);
        text2.push_back(runChild(self, "text", folder, Cores::Two).ms);
        bare.push_back(b.ms);
        board.push_back(f.ms);
        text.push_back(t.ms);
        barePeak.push_back(b.peakKb);
        boardPeak.push_back(f.peakKb);
        boardCpu.push_back(f.cpuMs);
        textCpu.push_back(t.cpuMs);
    }

    // The end: from the close to the process's end, the board (after a press, Yes to its
    // question) and the bare window in turn.
    std::vector<double> boardExit, bareExit;
    for (int i = 0; i < 9; ++i) {
        bareExit.push_back(exitMs(self, "bare", folder));
        boardExit.push_back(exitMs(self, "board", folder));
    }

    // Phone photos as the background, in the same rounds as the shipped one.
    std::vector<double> defaultStart, defaultPeak, photoStart, progressiveStart, progressivePeak, photoFirstStart,
        progressiveFirstStart, progressiveFirstPeak;
    QTemporaryDir baselineDir, progressiveDir;
    qint64 photoBytes = 0, progressiveBytes = 0;
    {
        const QImage picture = photo();
        const QString baseline = folderWithBackground(folder, baselineDir, picture, "photo.jpg", false);
        const QString progressive = folderWithBackground(folder, progressiveDir, picture, "progressive.jpg", true);
        photoBytes = QFileInfo(baseline + "/pic/photo.jpg").size();
        progressiveBytes = QFileInfo(progressive + "/pic/progressive.jpg").size();
        // Warms the file cache and makes the copies the kept cache holds from now on.
        runChild(self, "board", baseline);
        runChild(self, "board", progressive);
        for (int i = 0; i < 9; ++i) {
            const ChildRun d = runChild(self, "board", folder);
            const ChildRun b = runChild(self, "board", baseline);
            const ChildRun p = runChild(self, "board", progressive);
            const ChildRun bFirst = runChild(self, "board", baseline, Cores::All, Cache::Empty);
            const ChildRun pFirst = runChild(self, "board", progressive, Cores::All, Cache::Empty);
            defaultStart.push_back(d.ms);
            defaultPeak.push_back(d.peakKb);
            photoStart.push_back(b.ms);
            progressiveStart.push_back(p.ms);
            progressivePeak.push_back(p.peakKb);
            photoFirstStart.push_back(bFirst.ms);
            progressiveFirstStart.push_back(pFirst.ms);
            progressiveFirstPeak.push_back(pFirst.peakKb);
        }
    }

    // The board in this process, at 1920 x 1080.
    QDir::setCurrent(folder);
    widgets::SetApplicationTitle(QStringLiteral("岚朔记分牌"));
    core::SetProgramFolder(folder + "/");
    BoardWindow form;
    form.showMaximized();
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 3000 && (form.recentrePassCount() == 0 || form.recentrePending()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (form.size() != QSize(1920, 1080)) {
        form.setWindowState(Qt::WindowNoState);
        form.resize(1920, 1080);
    }
    wait.restart();
    while (wait.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    // The first press after start-up, with its pass and repaint.
    double firstPressCpu = 0;
    {
        QWidget* tile = form.tile(1);
        const QPoint at(tile->width() - 10, tile->height() - 4);
        const double start = cpuMs();
        send(tile, QEvent::MouseButtonPress, at);
        send(tile, QEvent::MouseButtonRelease, at);
        while (form.recentrePending()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        QCoreApplication::processEvents();
        firstPressCpu = cpuMs() - start;
    }

    // A full repaint: the whole window drawn into a frame like the backing store's.
    QImage frame(form.size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> repaint;
    PaintedArea full(form.clientArea());
    for (int i = 0; i < 60; ++i) {
        QElapsedTimer clock;
        clock.start();
        form.render(&frame);
        repaint.push_back(clock.nsecsElapsed() / 1e6);
    }
    if (area(full.region) < qint64(form.width() - 20) * (form.height() - 20)) {
        std::fprintf(stderr, "board_bench: the full repaint did not cover the window\n");
        return 1;
    }

    // Presses on the right and left half in turn, across a change of width (9 and 10): the
    // score is set through the model, which the label shows.
    widgets::AALabel* score = form.scoreLabel(1);
    startFromNine(form);
    while (form.recentrePending()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    QWidget* tile = form.tile(1);
    const int low = tile->height() - 4;
    std::vector<double> pressCpu;
    std::vector<double> areaRatio;
    for (int i = 0; i < 40; ++i) {
        const QPoint at(i % 2 == 0 ? tile->width() - 10 : 10, low);
        const QRect before = score->geometry();
        PaintedArea painted(form.clientArea());
        const double start = cpuMs();
        send(tile, QEvent::MouseButtonPress, at);
        send(tile, QEvent::MouseButtonRelease, at);
        while (form.recentrePending()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        QCoreApplication::processEvents();  // the repaint the pass caused
        pressCpu.push_back(cpuMs() - start);
        const QRegion boxes = QRegion(before) + QRegion(score->geometry());
        areaRatio.push_back(double(area(painted.region)) / double(area(boxes)));
    }

    // The same on the keyboard: Up and Down in turn on the selected slot, through the board's
    // key watcher, with the pass and repaint each causes.
    // From 9, so that every press changes the label's width (the model holds the score).
    startFromNine(form);
    while (form.recentrePending()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    form.selection().select(1);
    const std::string keyStart = form.scores().text(1);
    std::string keyAdded;
    std::vector<double> keyPressCpu;
    for (int i = 0; i < 40; ++i) {
        const Qt::Key key = i % 2 == 0 ? Qt::Key_Up : Qt::Key_Down;
        const double start = cpuMs();
        sendKey(&form, QEvent::KeyPress, key);
        sendKey(&form, QEvent::KeyRelease, key);
        while (form.recentrePending()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        QCoreApplication::processEvents();
        keyPressCpu.push_back(cpuMs() - start);
        if (i == 0) keyAdded = form.scores().text(1);
        if (keyAdded == keyStart || form.scores().text(1) != (i % 2 == 0 ? keyAdded : keyStart)) {
            std::fprintf(stderr, "board_bench: a key press did not score\n");
            return 1;
        }
    }

    // From a press to the journal on disk holding its score: what a kill can lose.
    std::vector<double> journalMs;
    for (int i = 0; i < 20; ++i) {
        const QPoint at(i % 2 == 0 ? tile->width() - 10 : 10, low);
        QElapsedTimer clock;
        clock.start();
        send(tile, QEvent::MouseButtonPress, at);
        send(tile, QEvent::MouseButtonRelease, at);
        const std::string shown = form.scores().text(1);
        for (;;) {
            const core::FileBytes file = core::ReadWholeFile(core::JournalFilePath());
            const auto record = file.ok() ? core::ReadJournal(std::string_view(file.bytes.constData(), size_t(file.bytes.size())))
                                          : std::nullopt;
            if (record && record->scores[0] == shown) break;
            if (clock.elapsed() > 5000) {
                std::fprintf(stderr, "board_bench: a press never reached the journal\n");
                return 1;
            }
            QThread::usleep(200);
        }
        journalMs.push_back(clock.nsecsElapsed() / 1e6);
    }

    std::printf("startup_vs_bare_window: %.3f\n", median(board) / median(bare));
    std::printf("startup_text_window_vs_bare_window: %.3f\n", median(text) / median(bare));
    std::printf("startup_vs_text_window: %.3f\n", median(board) / median(text));
    std::printf("startup_vs_text_window_2_cores: %.3f\n", median(board2) / median(text2));
    std::printf("startup_cpu_vs_text_window: %.3f\n", median(boardCpu) / median(textCpu));
    std::printf("startup_10mb_settings_vs_normal: %.3f\n", median(boardLarge) / median(board));
    std::printf("full_repaint_vs_frame: %.3f\n", median(repaint) / kFrameMs);
    std::printf("press_cpu_vs_frame: %.3f\n", median(pressCpu) / kFrameMs);
    std::printf("key_press_cpu_vs_frame: %.3f\n", median(keyPressCpu) / kFrameMs);
    std::printf("first_press_cpu_vs_frame: %.3f\n", firstPressCpu / kFrameMs);
    std::printf("press_area_vs_labels: %.3f\n", median(areaRatio));
    std::printf("peak_rss_vs_bare_window: %.3f\n", median(boardPeak) / median(barePeak));
    std::printf("exit_vs_bare_window: %.3f\n", median(boardExit) / median(bareExit));
    std::printf("journal_write_vs_frame: %.3f\n", median(journalMs) / kFrameMs);
    std::printf("startup_photo_vs_default: %.3f\n", median(photoStart) / median(defaultStart));
    std::printf("startup_progressive_photo_vs_default: %.3f\n", median(progressiveStart) / median(defaultStart));
    std::printf("peak_rss_progressive_photo_vs_default: %.3f\n", median(progressivePeak) / median(defaultPeak));
    std::printf("startup_photo_first_start_vs_default: %.3f\n", median(photoFirstStart) / median(defaultStart));
    std::printf("startup_progressive_photo_first_start_vs_default: %.3f\n",
                median(progressiveFirstStart) / median(defaultStart));
    std::printf("peak_rss_progressive_photo_first_start_vs_default: %.3f\n",
                median(progressiveFirstPeak) / median(defaultPeak));
    std::fprintf(stderr, "(photos 8000x6000: baseline %.1f MB, progressive %.1f MB; medians: shipped background %.1f ms, "
                         "%.0f KiB; baseline photo %.1f ms, first start %.1f ms; progressive photo %.1f ms, %.0f KiB, "
                         "first start %.1f ms, %.0f KiB)\n",
                 photoBytes / 1e6, progressiveBytes / 1e6, median(defaultStart), median(defaultPeak), median(photoStart),
                 median(photoFirstStart), median(progressiveStart), median(progressivePeak), median(progressiveFirstStart),
                 median(progressiveFirstPeak));
    std::fprintf(stderr, "(medians: board start %.1f ms, with 10 MB of settings %.1f ms, bare start %.1f ms, text window start %.1f ms; on two cores board %.1f ms, "
                         "text window %.1f ms; CPU to the first frame board %.1f ms, text window %.1f ms; full repaint %.2f ms at %dx%d, "
                         "press %.3f ms CPU, board peak %.0f KiB, bare peak %.0f KiB)\n",
                 median(board), median(boardLarge), median(bare), median(text), median(board2), median(text2), median(boardCpu), median(textCpu),
                 median(repaint), form.width(), form.height(), median(pressCpu), median(boardPeak), median(barePeak));
    std::fprintf(stderr, "(medians of the end: board %.1f ms, bare window %.1f ms; a press on the disk: median %.2f ms, at most %.2f ms)\n",
                 median(boardExit), median(bareExit), median(journalMs), *std::max_element(journalMs.begin(), journalMs.end()));
    return 0;
}
