// TextureDecoder: decodes images on one worker thread ahead of their first use, so that a
// picture shown for the first time mid-level (the win panel's rays) is not decoded in the
// frame it appears in.
// Depends on: ImageFile. Does not: upload (the backend does that on the main thread), or
// decode anything it was not given.
#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/render/ImageFile.h"

namespace rw {

class TextureDecoder {
 public:
  // One image's bytes on their way to pixels.
  class Job {
   public:
    explicit Job(std::vector<uint8_t> encoded) : encoded_(std::move(encoded)) {}
    // The decoded image (rows top first): waits for the worker if it has begun, else
    // decodes here. Once only.
    ImagePixels Take(std::string* error);
    // Decodes unless someone has begun already (the worker's call); true when this did.
    bool Run();

   private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool started_ = false, finished_ = false;
    std::vector<uint8_t> encoded_;
    ImagePixels image_;
    std::string error_;
  };

  // Queues `encoded` for the worker, which starts with the first job.
  static std::shared_ptr<Job> Queue(std::vector<uint8_t> encoded);
};

}  // namespace rw
