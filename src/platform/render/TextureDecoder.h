// TextureDecoder: decodes images, and makes their smaller levels, on one worker thread
// ahead of their first use, so that a picture shown for the first time mid-level (the win
// panel's rays) is not decoded in the frame it appears in.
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
  // An image as textures keep it: rows bottom first, with the levels below it.
  struct Decoded {
    ImagePixels image;
    std::vector<std::vector<uint8_t>> mips;  // MipChain::Below
  };
  // One image's bytes on their way to pixels.
  class Job {
   public:
    explicit Job(std::vector<uint8_t> encoded) : encoded_(std::move(encoded)) {}
    // The decoded image (empty where the bytes do not decode, `error` saying why): waits
    // for the worker if it has begun, else decodes here. Once only.
    Decoded Take(std::string* error);
    // Decodes unless someone has begun already (the worker's call); true when this did.
    bool Run();

   private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool started_ = false, finished_ = false;
    std::vector<uint8_t> encoded_;
    Decoded decoded_;
    std::string error_;
  };

  // Queues `encoded` for the worker, which starts with the first job.
  static std::shared_ptr<Job> Queue(std::vector<uint8_t> encoded);
  // Decodes `encoded` here, with the levels below it where `mips`; what a job does.
  static Decoded Decode(const std::vector<uint8_t>& encoded, bool mips, std::string* error);
};

}  // namespace rw
