/*
 * Runs generated samples through the libvorbis encoder and an Ogg stream into a file. Samples fill
 * the analysis buffer, come out as blocks, turn into packets and are gathered into pages, which
 * are written as they complete. The header packets go first, then the audio, then an end mark that
 * pushes out what the encoder still holds.
 */
#include "OggFile.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace rw::test {

bool WriteOggTone(const std::filesystem::path& file, int rate, float seconds) {
  std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(file.c_str(), "wb"), &std::fclose);
  if (!out) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, rate, 0.4f) != 0) return false;
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);
  ogg_page og;
  ogg_packet op;
  auto writePage = [&] {
    std::fwrite(og.header, 1, static_cast<size_t>(og.header_len), out.get());
    std::fwrite(og.body, 1, static_cast<size_t>(og.body_len), out.get());
  };

  // A Vorbis stream must open with these three packets in this order. The flush after them closes
  // the page, so audio data starts on a new one.
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  while (ogg_stream_flush(&os, &og)) writePage();

  // Blocks come out as the encoder fills them; writing 0 frames ends the stream.
  auto drain = [&] {
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) writePage();
      }
    }
  };
  // For 22050 Hz and 0.75 s this gives 16538 frames: sixteen chunks of 1024 and a last one of 154.
  const long frames = std::lround(rate * seconds);
  for (long done = 0; done < frames;) {
    const long n = std::min(1024L, frames - done);
    float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
    // The phase counts from the start of the tone, not of the chunk, so chunks join without a
    // click.
    for (long i = 0; i < n; ++i) buffer[0][i] = 0.25f * std::sin(static_cast<float>(done + i) * 0.05f);
    vorbis_analysis_wrote(&vd, static_cast<int>(n));
    drain();
    done += n;
  }
  vorbis_analysis_wrote(&vd, 0);
  drain();
  while (ogg_stream_flush(&os, &og)) writePage();

  // The block goes before the dsp state it was set up from, and the info, which that state refers
  // to, goes last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return true;
}

}  // namespace rw::test
