// SPDX-License-Identifier: MIT
#include "recovery/kept_work_writer.h"

#include <pthread.h>

#include <QFile>

#include <algorithm>

#include "core/termination_signals_held.h"
#include "recovery/recovery_file.h"

namespace recovery {

namespace {

// The termination signals go to the thread that ends the program, never to
// this one, which has nothing to end.
void blockTerminationSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : kTerminationSignals) sigaddset(&set, s);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

// A text taken again unchanged is the same shared string: compared by its
// data first, by its units only when it was copied.
bool sameText(const KeptText& a, const KeptText& b) {
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    return a->isSharedWith(*b) || *a == *b;
}

}  // namespace

bool KeptWork::anyEdited() const {
    return std::any_of(texts.begin(), texts.end(), [](const SnapshotPtr& t) { return bool(t); });
}

KeptWorkWriter::KeptWorkWriter() = default;

KeptWorkWriter::~KeptWorkWriter() {
    if (!thread_.joinable())
        return;  // no job was ever submitted
    {
        std::unique_lock lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

// The thread starts with the first job: most runs of the strip keep no
// work before the user types, and a start then makes no thread, its stack
// and its own malloc arena.
void KeptWorkWriter::submit(Job job) {
    {
        std::unique_lock lock(mutex_);
        waiting_ = std::move(job);
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
}

void KeptWorkWriter::finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !waiting_ && !busy_; });
}

KeptWorkWriter::Outcome KeptWorkWriter::takeOutcome() {
    std::unique_lock lock(mutex_);
    return std::exchange(outcome_, Outcome{});
}

bool KeptWorkWriter::stillAsWritten(const QString& path) {
    std::unique_lock lock(mutex_);
    if (waiting_ || busy_)
        return true;
    if (!written_ || written_->path != path)
        return false;
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 &&
           st.st_dev == written_->device && st.st_ino == written_->inode &&
           st.st_size == written_->size && st.st_mtim.tv_sec == written_->modified.tv_sec &&
           st.st_mtim.tv_nsec == written_->modified.tv_nsec;
}

void KeptWorkWriter::setWhenDone(std::function<void()> whenDone) {
    std::unique_lock lock(mutex_);
    whenDone_ = std::move(whenDone);
}

// Stopping still runs the job that waits: it is the work of the last moment.
void KeptWorkWriter::run() {
    blockTerminationSignals();
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return waiting_ || stopping_; });
        if (!waiting_)
            return;
        const Job job = std::move(*waiting_);
        waiting_.reset();
        busy_ = true;
        written_.reset();
        lock.unlock();
        std::optional<QString> failure;
        std::optional<Written> written;
        try {
            write(job);
            written = identityOf(job);
        } catch (const std::exception& e) {
            failure = QString::fromLocal8Bit(e.what());
        }
        lock.lock();
        busy_ = false;
        written_ = written;
        if (failure)
            outcome_.failure = failure;
        else
            outcome_.succeeded = true;
        const std::function<void()> whenDone = whenDone_;
        changed_.notify_all();
        if (whenDone) {
            lock.unlock();
            whenDone();
            lock.lock();
        }
    }
}

std::optional<KeptWorkWriter::Written> KeptWorkWriter::identityOf(const Job& job) {
    struct stat st {};
    if (!job.work || ::lstat(QFile::encodeName(job.path).constData(), &st) != 0)
        return std::nullopt;
    return Written{job.path, st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

void KeptWorkWriter::write(const Job& job) {
    if (!job.work) {
        removeRecoveryFile(job.path);
        return;
    }
    const KeptWork& work = *job.work;
    QList<QByteArray> lines =
        unsavedWorkHeaderLines(work.settingsFile, work.memoFile, qsizetype(work.texts.size()));
    for (std::size_t i = 0; i < work.texts.size(); ++i) lines << slotLine(i, work.texts[i]);
    lines << unsavedWorkLastLine();
    writeRecoveryFile(job.path, lines);
}

// An edited column's snapshot is joined here, off the thread the user types on.
QByteArray KeptWorkWriter::slotLine(std::size_t slot, const SnapshotPtr& snapshot) {
    const KeptText text = snapshot ? KeptText(snapshot->text()) : KeptText();
    if (lines_.size() <= slot)
        lines_.resize(slot + 1);
    CachedLine& cached = lines_[slot];
    if (cached.line.isEmpty() || !sameText(cached.text, text))
        cached = {text, unsavedSlotLine(text)};
    return cached.line;
}

}  // namespace recovery
