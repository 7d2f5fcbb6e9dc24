#pragma once
// The log of every score change of a contest: one CSV line per changed score, in UTF-8 with a
// byte-order mark so that spreadsheet programs show the Chinese, appended on a thread of its
// own. A contest's log goes on across a restart after the settings are saved and across a
// restore; a fresh start begins a new file.
//
//   时间,序号,队名,原得分,新得分,来源,设备
//   2026-12-20 19:30:01.250,3,"Team ""A"", B",10,15,鼠标,
//   2026-12-20 19:30:04.020,3,"Team ""A"", B",15,16,手机,评委2
//
// 序号 is the team's slot, 1 to 10; 时间 the local time to the millisecond; 设备 the name of
// the phone page a phone's change came from, empty for every other change.
#include <QDateTime>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/fileworker.h"
#include "core/scores.h"

namespace core {

enum class ChangeSource { Pointer, Key, Console, Phone, Undo, Redo, Reset, Restore };

// "鼠标", "按键", "操作台", "手机", "撤销", "重做", "初始化", "恢复".
QString ChangeSourceName(ChangeSource source);
// What a change came from; nothing for the start-up scores, which are no change.
std::optional<ChangeSource> SourceOf(const ScoreChange& change);

struct ChangeLogEntry {
    QDateTime time;
    int slot = 0;
    QString name, before, after;
    ChangeSource source = ChangeSource::Pointer;
    QString device = {};
    bool operator==(const ChangeLogEntry&) const = default;
};

// One entry for each changed slot of the change, in slot order; `names` are the shown names
// (cp936), as are the scores.
std::vector<ChangeLogEntry> ChangeLogEntries(const ScoreChange& change, const ScoreTexts& names, const QDateTime& when);

// The byte-order mark and the header line.
std::string ChangeLogHeader();
// One line, ended by CR LF. A field with a comma, a quote or a line break is quoted, its
// quotes doubled.
std::string ChangeLogLine(const ChangeLogEntry& entry);
// The entries of a log's bytes (header and BOM skipped); a line that is no entry is skipped.
std::vector<ChangeLogEntry> ReadChangeLog(const std::string& bytes);

// The file name of a log begun at `when`: "yyyy-MM-dd_hh-mm-ss-zzz.csv".
QString ChangeLogFileName(const QDateTime& when);
// The export's name: "yyyy-MM-dd hh时mm分ss秒得分明细.csv".
QString ChangeLogExportName(const QDateTime& when);

class ChangeLog {
public:
    static constexpr size_t kRecent = 20;

    // Logs go into `folder` (made when first written); nothing is written until the log is
    // begun or continued: entries recorded before wait for that.
    explicit ChangeLog(QString folder);
    ~ChangeLog();

    // A new file, named by the local time.
    void begin();
    // The newest log in the folder, or a new one when there is none.
    void carryOn();
    // The log of that name in the folder (one handed over by a settings save); a new one
    // when the name is empty.
    void carryOn(const QString& fileName);
    bool hasFile() const { return !path_.isEmpty(); }
    QString path() const { return path_; }

    void record(const std::vector<ChangeLogEntry>& entries);
    // The last entries, newest first: the file's when carried on, then this run's.
    std::vector<ChangeLogEntry> recent() const;

    // The whole log as an exported copy holds it: the file's bytes once written, or the
    // header and what waits while the log has no file. Waits for the writer first. When the
    // file cannot be read, the header and every line this log held in memory: the lines read
    // from the file it carried on and those recorded since.
    std::optional<std::string> bytes();
    // Told, on the writer's thread, whether each write succeeded; a log opened with nothing
    // to write tries its folder at once (a file made there and removed again).
    void onResult(std::function<void(bool ok)> told);

    // Waits until everything recorded so far is in the file.
    void flush();
    uint64_t failures() const { return worker_.failures(); }

private:
    void open(QString path);
    void remember(const ChangeLogEntry& entry);
    void post(std::string bytes);
    void probe();

    const QString folder_;
    QString path_;
    std::vector<ChangeLogEntry> waiting_;  // recorded before the file was known
    std::deque<ChangeLogEntry> recent_;    // oldest first
    std::string held_;                     // every line known, as written
    std::shared_ptr<std::function<void(bool)>> told_ = std::make_shared<std::function<void(bool)>>();
    struct Unwritten;
    std::shared_ptr<Unwritten> unwritten_;
    FileWorker worker_;  // last, so that it finishes first
};

}  // namespace core
