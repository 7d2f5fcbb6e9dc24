/*
 * Turns score changes into CSV lines, reads such lines back, and appends them to a log file on a
 * worker. record() puts entries into recent_ and held_, then either parks them in waiting_ while
 * path_ is empty or hands their lines to post(). begin() or carryOn() sets the path through
 * open(), which sends what was parked. Jobs use copies and shared state instead of the object's
 * members; lines of a failed write stay in unwritten_ for the next job. bytes() waits for the
 * worker before it puts the whole log together.
 */
#include "core/changelog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <mutex>

#include "core/ansi.h"
#include "core/csvtext.h"
#include "core/durable.h"
#include "core/readfile.h"
#include "core/strtoint.h"
#include "core/system.h"

namespace core {
namespace {

const char* const kTimeFormat = "yyyy-MM-dd hh:mm:ss.zzz";
// 64 MiB, applied when an earlier log is carried on; bytes() does not pass this limit.
constexpr qint64 kReadLimit = 64LL * 1024 * 1024;

struct SourceName {
    ChangeSource source;
    const char* name;
};
// These names are written to the file and matched again by ReadChangeLog(): after a name is
// changed here, older lines that hold it are skipped.
constexpr SourceName kSourceNames[] = {
    {ChangeSource::Pointer, "鼠标"}, {ChangeSource::Key, "按键"},  {ChangeSource::Console, "操作台"},
    {ChangeSource::Phone, "手机"},   {ChangeSource::Undo, "撤销"}, {ChangeSource::Redo, "重做"},
    {ChangeSource::Reset, "初始化"}, {ChangeSource::Restore, "恢复"},
};

// The entries of the log file at `path`. Only a regular file within the limit is read: a FIFO
// at that name would hold the board back forever.
std::vector<ChangeLogEntry> entriesOf(const QString& path) {
    if (!IsRegularFile(path)) return {};
    const FileBytes file = ReadWholeFile(path, kReadLimit);
    return file.ok() ? ReadChangeLog(file.bytes.toStdString()) : std::vector<ChangeLogEntry>{};
}

// The fields of one line, or nothing when a quote is left open.
std::optional<QStringList> csvFields(const QString& line) {
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c != u'"') field += c;
            else if (i + 1 < line.size() && line[i + 1] == u'"') field += u'"', ++i;
            else quoted = false;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // Tells ReadChangeLog() that the field goes on after the line break, so it joins the next
    // piece and tries again.
    if (quoted) return std::nullopt;
    fields << field;
    return fields;
}

}  // namespace

QString ChangeSourceName(ChangeSource source) {
    for (const SourceName& s : kSourceNames)
        if (s.source == source) return QString::fromUtf8(s.name);
    return {};
}

std::optional<ChangeSource> SourceOf(const ScoreChange& change) {
    switch (change.cause) {
    case ScoreCause::Start:
        return std::nullopt;
    case ScoreCause::Press:
        switch (change.source) {
        case PressSource::Pointer:
            return ChangeSource::Pointer;
        case PressSource::Key:
            return ChangeSource::Key;
        case PressSource::Console:
            return ChangeSource::Console;
        case PressSource::Phone:
            return ChangeSource::Phone;
        }
        // Reached only by a value outside the listed press sources.
        return ChangeSource::Pointer;
    case ScoreCause::Reset:
        return ChangeSource::Reset;
    case ScoreCause::Undo:
    case ScoreCause::PageUndo:
        return ChangeSource::Undo;
    case ScoreCause::Redo:
        return ChangeSource::Redo;
    default:
        // A restore from the journal, and scores taken over from the instance before.
        return ChangeSource::Restore;
    }
}

// Slots count from 1 and the arrays from 0, hence the index slot - 1. All entries of one change
// share the same time.
std::vector<ChangeLogEntry> ChangeLogEntries(const ScoreChange& change, const ScoreTexts& names, const QDateTime& when) {
    std::vector<ChangeLogEntry> entries;
    const std::optional<ChangeSource> source = SourceOf(change);
    if (!source) return entries;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        if (!change.changed(slot)) continue;
        const size_t i = size_t(slot - 1);
        entries.push_back({when, slot, fromAnsi(names[i]), fromAnsi(change.before[i]), fromAnsi(change.after[i]), *source,
                           QString::fromStdString(change.device)});
    }
    return entries;
}

std::string ChangeLogHeader() {
    return kUtf8Bom + QStringLiteral("时间,序号,队名,原得分,新得分,来源,设备\r\n").toStdString();
}

// Time, slot and source name hold no comma or quote and go in bare; the other fields pass through
// the CSV helpers, which ReadChangeLog() reverses with CsvPlainText().
std::string ChangeLogLine(const ChangeLogEntry& e) {
    const QString line = QStringList{e.time.toString(QString::fromLatin1(kTimeFormat)), QString::number(e.slot),
                                     QString::fromStdString(CsvField(e.name)),
                                     QString::fromStdString(CsvNumberField(e.before)),
                                     QString::fromStdString(CsvNumberField(e.after)),
                                     ChangeSourceName(e.source), QString::fromStdString(CsvField(e.device))}
                             .join(u',');
    return line.toStdString() + "\r\n";
}

std::vector<ChangeLogEntry> ReadChangeLog(const std::string& bytes) {
    std::vector<ChangeLogEntry> entries;
    QString text = QString::fromUtf8(bytes);
    // Quoted fields may hold line breaks: lines are joined while a quote is open.
    QString pending;
    // The text after the last CR LF is an empty piece; it has one field and drops out at the count
    // below.
    for (const QString& piece : text.split(QStringLiteral("\r\n"))) {
        pending = pending.isEmpty() ? piece : pending + QStringLiteral("\r\n") + piece;
        const std::optional<QStringList> fields = csvFields(pending);
        if (!fields) continue;
        // Cleared before the checks, so that a rejected line is not joined to the one after it.
        pending.clear();
        // Logs written before the 设备 column have six fields.
        if (fields->size() != 6 && fields->size() != 7) continue;
        ChangeLogEntry e;
        e.time = QDateTime::fromString((*fields)[0], QString::fromLatin1(kTimeFormat));
        bool slotOk = false;
        e.slot = (*fields)[1].toInt(&slotOk);
        std::optional<ChangeSource> source;
        for (const SourceName& s : kSourceNames)
            if ((*fields)[5] == QString::fromUtf8(s.name)) source = s.source;
        // The header line ends here too: its first two fields are neither a time nor a number.
        if (!e.time.isValid() || !slotOk || e.slot < 1 || e.slot > kSlotCount || !source) continue;
        e.name = CsvPlainText((*fields)[2]);
        e.before = CsvPlainText((*fields)[3]);
        e.after = CsvPlainText((*fields)[4]);
        e.source = *source;
        if (fields->size() == 7) e.device = CsvPlainText((*fields)[6]);
        entries.push_back(e);
    }
    return entries;
}

// Every part has a fixed width, from year down to millisecond, so sorting by name sorts by time;
// carryOn() relies on this to find the newest log.
QString ChangeLogFileName(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss-zzz")) + QStringLiteral(".csv");
}

QString ChangeLogExportName(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyy-MM-dd hh时mm分ss秒")) + QStringLiteral("得分明细.csv");
}

// Lines whose write failed, written before the next ones.
struct ChangeLog::Unwritten {
    // Guards bytes, which the jobs change on the worker's thread and ChangeLog::bytes() reads on
    // its caller's.
    std::mutex mutex;
    std::string bytes;
};

ChangeLog::ChangeLog(QString folder) : folder_(std::move(folder)), unwritten_(std::make_shared<Unwritten>()) {}

ChangeLog::~ChangeLog() = default;

// A taken name moves the time on by 1 ms until one is free, so that an existing log is not
// continued by accident.
void ChangeLog::begin() {
    QDateTime when = LocalNow();
    while (QFileInfo::exists(QDir(folder_).filePath(ChangeLogFileName(when)))) when = when.addMSecs(1);
    open(QDir(folder_).filePath(ChangeLogFileName(when)));
}

void ChangeLog::carryOn() {
    // A buzz record named after a log also matches the filter, but "-" sorts before ".", so the
    // log itself comes later than its record.
    const QStringList logs = QDir(folder_).entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
    carryOn(logs.isEmpty() ? QString() : logs.last());
}

void ChangeLog::carryOn(const QString& fileName) {
    // A name only, never a path.
    const QString name = QFileInfo(fileName).fileName();
    // Also true for a name that ends in a slash, since its last part is empty.
    if (name.isEmpty()) {
        begin();
        return;
    }
    const QString path = QDir(folder_).filePath(name);
    // Must be read before open() posts the waiting entries; otherwise these could be read back and
    // counted twice in held_ and recent_.
    const std::vector<ChangeLogEntry> earlier = entriesOf(path);
    // With 25 earlier entries this is 5, leaving the newest 20. The comparison keeps the unsigned
    // subtraction from wrapping when there are fewer.
    const size_t from = earlier.size() > kRecent ? earlier.size() - kRecent : 0;
    std::string held;
    for (const ChangeLogEntry& e : earlier) held += ChangeLogLine(e);
    // The file's lines are older than those already recorded in this run, so they go in front.
    // They are formatted anew: a line with six fields gains an empty device field.
    held_ = held + held_;
    std::deque<ChangeLogEntry> before(earlier.begin() + std::ptrdiff_t(from), earlier.end());
    // This run's entries, if any came already, stay the newest.
    for (const ChangeLogEntry& e : recent_) before.push_back(e);
    recent_ = std::move(before);
    while (recent_.size() > kRecent) recent_.pop_front();
    open(path);
}

void ChangeLog::open(QString path) {
    // The first path stays for the life of the object; a later call changes nothing here.
    if (hasFile()) return;
    path_ = std::move(path);
    std::string bytes;
    // record() has already put these entries into recent_ and held_, so only the file still needs
    // them.
    for (const ChangeLogEntry& e : waiting_) bytes += ChangeLogLine(e);
    waiting_.clear();
    // The file is made with its first line: a contest without a change leaves no log (and
    // no journal, so the next start begins afresh).
    if (!bytes.empty()) post(std::move(bytes));
    else probe();
}

// Whether a file can be made in the folder, leaving nothing behind.
void ChangeLog::probe() {
    worker_.post([folder = folder_, told = told_] {
        // Noted before mkpath(), so that a folder that was already there is not removed
        // afterwards.
        const bool made = !QFileInfo::exists(folder);
        bool ok = QDir().mkpath(folder);
        if (ok) {
            // Deleted at the end of this block, which has to come before rmdir(), as that removes
            // only an empty folder.
            QTemporaryFile file(QDir(folder).filePath(QStringLiteral("probe.XXXXXX")));
            ok = file.open() && file.write("x", 1) == 1 && file.flush();
        }
        if (made) QDir().rmdir(folder);
        if (*told) (*told)(ok);
        return ok;
    });
}

void ChangeLog::onResult(std::function<void(bool ok)> told) {
    // Jobs read *told_ without a lock, so those already posted must finish before it is replaced.
    worker_.flush();
    *told_ = std::move(told);
}

void ChangeLog::record(const std::vector<ChangeLogEntry>& entries) {
    if (entries.empty()) return;
    for (const ChangeLogEntry& e : entries) {
        remember(e);
        held_ += ChangeLogLine(e);
    }
    // Without a path the entries wait in memory; open() writes them later in the order recorded.
    if (!hasFile()) {
        waiting_.insert(waiting_.end(), entries.begin(), entries.end());
        return;
    }
    std::string bytes;
    for (const ChangeLogEntry& e : entries) bytes += ChangeLogLine(e);
    post(std::move(bytes));
}

void ChangeLog::remember(const ChangeLogEntry& entry) {
    recent_.push_back(entry);
    while (recent_.size() > kRecent) recent_.pop_front();
}

std::vector<ChangeLogEntry> ChangeLog::recent() const { return {recent_.rbegin(), recent_.rend()}; }

// Queues one append. The job captures copies of the paths and shares unwritten_ and told_, so it
// needs no access to this object while it runs.
void ChangeLog::post(std::string bytes) {
    worker_.post([folder = folder_, path = path_, unwritten = unwritten_, told = told_, bytes = std::move(bytes)]() mutable {
        {
            std::lock_guard lock(unwritten->mutex);
            // Lines of an earlier failed write go first, which keeps the file in the order of
            // recording. The exchange empties the store, so a success leaves nothing to repeat.
            bytes = std::exchange(unwritten->bytes, {}) + bytes;
        }
        QDir().mkpath(folder);
        QFile file(path);
        // Appended to a regular file only: opening a FIFO would never return.
        bool ok = (!QFileInfo::exists(path) || IsRegularFile(path)) &&
                  file.open(QIODevice::WriteOnly | QIODevice::Append);
        // The size decides, not whether the file is new: an existing empty file gets its header as
        // well, and a carried-on log gets no second one.
        if (ok && file.size() == 0) {
            const std::string header = ChangeLogHeader();
            ok = file.write(header.data(), qint64(header.size())) == qint64(header.size());
        }
        // flush() is part of the test because QFile buffers: a full disk may show only when the
        // buffer is written out.
        ok = ok && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) && file.flush();
        file.close();
        if (!ok) {
            std::lock_guard lock(unwritten->mutex);
            // Only the entry lines are kept, not the header; the next job writes that again if the
            // file is still empty.
            unwritten->bytes = bytes + unwritten->bytes;
        }
        if (*told) (*told)(ok);
        return ok;
    });
}

void ChangeLog::flush() { worker_.flush(); }

std::optional<std::string> ChangeLog::bytes() {
    std::string waiting;
    for (const ChangeLogEntry& e : waiting_) waiting += ChangeLogLine(e);
    if (!hasFile()) return ChangeLogHeader() + waiting;
    // After this each posted line is either in the file or in unwritten_, so the two together make
    // the whole log.
    flush();
    // What this log holds when its file cannot be read (never made, or no regular file).
    if (QFileInfo::exists(path_) && !IsRegularFile(path_)) return ChangeLogHeader() + held_;
    const FileBytes file = ReadWholeFile(path_);
    if (!file.ok()) return ChangeLogHeader() + held_;
    std::string bytes(file.bytes.constData(), size_t(file.bytes.size()));
    {
        // Lines whose write failed are part of the log all the same.
        std::lock_guard lock(unwritten_->mutex);
        bytes += unwritten_->bytes;
    }
    if (bytes.empty()) bytes = ChangeLogHeader();
    return bytes;
}

}  // namespace core
