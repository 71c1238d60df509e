// The pictures' worker thread: decodes queued pictures one after another, for the whole process.
#include "platform/image.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace wp {

// Decodes pictures on one background thread, in the order they were enqueued; the thread starts on
// the first use of instance(). The mutex guards the queue and the two flags, but decoding runs
// outside it, so callers can enqueue meanwhile. The queue and the caller share each
// PictureDecoding, whose result is ready to read once done_ is true.
class PictureWorker {
public:
    static PictureWorker& instance() {
        static PictureWorker worker;
        return worker;
    }

    std::shared_ptr<const PictureDecoding> enqueue(std::vector<std::uint8_t> bytes) {
        auto decoding = std::make_shared<PictureDecoding>();
        decoding->bytes_ = std::move(bytes);
        {
            const std::lock_guard lock(mutex_);
            queue_.push_back(decoding);
        }
        wake_.notify_one();
        return decoding;
    }

    void waitUntilIdle(std::chrono::steady_clock::time_point until) {
        std::unique_lock lock(mutex_);
        // The picture being decoded has already left the queue, so an empty queue alone does not
        // mean idle. The wait also ends at the deadline with work still left.
        idle_.wait_until(lock, until, [this] { return queue_.empty() && !busy_; });
    }

    ~PictureWorker() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

private:
    PictureWorker() : thread_([this] { run(); }) {}

    void run() {
        for (;;) {
            std::shared_ptr<PictureDecoding> next;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_)
                    return; // decodes not begun are never picked up: the process is ending
                next = std::move(queue_.front());
                queue_.pop_front();
                // Set under the same lock as the pop, so waitUntilIdle cannot run between the two
                // and take a picture in hand for an idle worker.
                busy_ = true;
            }
            next->texture_ = decodeImage(next->bytes_, &next->error_);
            next->bytes_ = {};
            // Stored last and with release order: a reader that sees true through an acquire load
            // also sees the finished texture_ and error_.
            next->done_.store(true, std::memory_order_release);
            {
                const std::lock_guard lock(mutex_);
                busy_ = false;
            }
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_; // a decode ended
    std::deque<std::shared_ptr<PictureDecoding>> queue_;
    bool stopping_ = false;
    bool busy_ = false;
    std::thread thread_; // last: starts once the rest is ready
};

void waitForPictures(std::chrono::steady_clock::time_point until) { PictureWorker::instance().waitUntilIdle(until); }

std::shared_ptr<const PictureDecoding> decodeImageInBackground(std::vector<std::uint8_t> bytes) {
    return PictureWorker::instance().enqueue(std::move(bytes));
}

} // namespace wp
