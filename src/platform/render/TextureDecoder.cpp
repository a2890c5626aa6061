/*
 * Turns encoded image bytes into bottom-first RGBA rows and their smaller levels, on a background
 * thread or on the caller's. Queue shares each job between the caller and the worker's queue.
 * Whichever of the worker's Loop and the caller's Take reaches Run first claims the job under its
 * mutex and decodes; Take waits if it came second. One mutex guards the queue, another each job's
 * state.
 */
#include "platform/render/TextureDecoder.h"

#include <algorithm>
#include <deque>
#include <thread>

#include "platform/render/MipChain.h"

namespace rw {

namespace {

// The worker and its queue, made with the first job; the process's exit stops and joins
// it, leaving jobs it has not begun to whoever takes them.
class Worker {
 public:
  ~Worker() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
  }
  void Add(std::shared_ptr<TextureDecoder::Job> job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(std::move(job));
      if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    }
    wake_.notify_one();
  }
  void Loop();

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<TextureDecoder::Job>> queue_;
  bool stop_ = false;
  std::thread thread_;
};

Worker& TheWorker() {
  static Worker worker;
  return worker;
}

}  // namespace

bool TextureDecoder::Job::Run() {
  std::vector<uint8_t> encoded;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (started_) return false;
    started_ = true;
    // Taking the bytes out under the lock lets the slow decode run without it, and frees them when
    // Run returns.
    encoded.swap(encoded_);
  }
  std::string error;
  Decoded d = Decode(encoded, true, &error);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    decoded_ = std::move(d);
    error_ = std::move(error);
    finished_ = true;
  }
  done_.notify_all();
  return true;
}

TextureDecoder::Decoded TextureDecoder::Job::Take(std::string* error) {
  Run();
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate also covers a job finished before this wait, whose notification has already
  // passed.
  done_.wait(lock, [this] { return finished_; });
  if (error) *error = std::move(error_);
  return std::move(decoded_);
}

void Worker::Loop() {
  for (;;) {
    std::shared_ptr<TextureDecoder::Job> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    // The queue's lock is released by now, so Add does not wait for a decode.
    job->Run();
  }
}

TextureDecoder::Decoded TextureDecoder::Decode(const std::vector<uint8_t>& encoded, bool mips, std::string* error) {
  Decoded d;
  const ImagePixels top = ImageFile::Decode(encoded.data(), encoded.size(), error);
  d.image.width = top.width;
  d.image.height = top.height;
  d.image.rgba.resize(top.rgba.size());
  const size_t row = static_cast<size_t>(top.width) * 4;
  // Flips the rows: with height 3, output row 0 copies source row 2, and row 2 copies row 0. A
  // height of 0 copies nothing.
  for (int y = 0; y < top.height; ++y)
    std::copy_n(&top.rgba[(static_cast<size_t>(top.height) - 1 - y) * row], row, &d.image.rgba[y * row]);
  if (mips && !d.image.rgba.empty()) d.mips = MipChain::Below(d.image.rgba, d.image.width, d.image.height);
  return d;
}

std::shared_ptr<TextureDecoder::Job> TextureDecoder::Queue(std::vector<uint8_t> encoded) {
  auto job = std::make_shared<Job>(std::move(encoded));
  TheWorker().Add(job);
  return job;
}

}  // namespace rw
