/*
 * Decodes row sources and makes archive thumbnails on a thread of its own, and hands each result
 * back on the receiver's thread. The Worker is moved to thread_ and keeps its own archive decoders
 * and data file. Each request is posted to the worker as a queued call, and its result is posted
 * back to the receiver as a second queued call. The destructor stops the thread and waits for it,
 * and the worker is deleted when the thread finishes.
 */
#include "app/editor-window/SourceLoader.h"

#include <new>

#include "app/editor-window/PictureImage.h"
#include "base/Error.h"
#include "base/InputFile.h"
#include "editor/ArchiveEntryDecoder.h"
#include "editor/PictureFileDecoder.h"

namespace pomvella {

namespace {

// Runs work on worker's thread, then done with its result on receiver's.
template <class Work, class Done> void RoundTrip(QObject* worker, QObject* receiver, Work work, Done done)
{
    // The first queued call runs work in the worker's thread. The result is moved into a second
    // call queued on the receiver, so done runs in the receiver's thread.
    QMetaObject::invokeMethod(
        worker,
        [receiver, work = std::move(work), done = std::move(done)] {
            auto result = work();
            QMetaObject::invokeMethod(
                receiver, [done, result = std::move(result)] { done(result); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

}  // namespace

// Holds the thread's own handles of the data file.
class SourceLoader::Worker : public QObject {
public:
    explicit Worker(std::shared_ptr<const ArchiveCatalog> catalog) : catalog_(std::move(catalog))
    {
        // With no catalog there is no archive decoder, and Decode can only read picture files.
        if (catalog_) {
            entries_.emplace(*catalog_);
            decoders_.Add(*entries_);
        }
    }

    QImage Thumbnail(std::size_t record, int side)
    {
        if (!catalog_ || record >= catalog_->Records().size())
            return {};
        try {
            // The data file is opened on the first thumbnail and kept open. A failed open gives a
            // null image and leaves data_ empty, so the next request tries again.
            if (!data_)
                data_.emplace(catalog_->DataPath());
        } catch (const Error&) {
            return {};
        }
        const std::optional<Picture> thumbnail = MakeRecordThumbnail(*data_, catalog_->Records()[record], side);
        return thumbnail ? ImageOfPicture(*thumbnail) : QImage();
    }

    LoadedSource Decode(const RowSource& source, const std::filesystem::path& folder)
    {
        LoadedSource loaded{source, nullptr, {}};
        // The table's folder may change between requests; the file decoder
        // holds nothing else.
        PictureFileDecoder files(folder);
        // Each request copies the archive decoders and appends a file decoder for this folder,
        // leaving decoders_ unchanged.
        SourceDecoders decoders = decoders_;
        decoders.Add(files);
        try {
            // A source no decoder yields leaves picture null with no error. Errors and allocation
            // failures become error text, not exceptions.
            if (std::optional<Picture> picture = decoders.Decode(source))
                loaded.picture = std::make_shared<const Picture>(std::move(*picture));
        } catch (const Error& error) {
            loaded.error = error.what();
        } catch (const std::bad_alloc&) {
            loaded.error = OutOfMemoryError().what();
        }
        return loaded;
    }

private:
    std::shared_ptr<const ArchiveCatalog> catalog_;
    std::optional<ArchiveEntryDecoder> entries_;
    SourceDecoders decoders_;
    std::optional<InputFile> data_;
};

SourceLoader::SourceLoader(std::shared_ptr<const ArchiveCatalog> catalog, QObject* receiver)
    : worker_(new Worker(std::move(catalog))), receiver_(receiver)
{
    worker_->moveToThread(&thread_);
    // deleteLater on finished deletes the worker in its own thread once the loop stops.
    QObject::connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
}

SourceLoader::~SourceLoader()
{
    // Requests still queued are dropped with the worker; answers already
    // posted to the receiver go with the receiver's events.
    thread_.quit();
    thread_.wait();
}

void SourceLoader::RequestThumbnail(std::size_t record, int side, std::function<void(std::size_t, QImage)> done)
{
    // The raw pointer stays valid while the thread runs, since the worker is only deleted after
    // the thread finishes.
    Worker* worker = worker_;
    RoundTrip(
        worker_, receiver_, [worker, record, side] { return worker->Thumbnail(record, side); },
        [record, done = std::move(done)](const QImage& thumbnail) { done(record, thumbnail); });
}

void SourceLoader::RequestSource(const RowSource& source, const std::filesystem::path& folder,
                                 std::function<void(LoadedSource)> done)
{
    Worker* worker = worker_;
    RoundTrip(
        worker_, receiver_, [worker, source, folder] { return worker->Decode(source, folder); }, std::move(done));
}

}  // namespace pomvella
