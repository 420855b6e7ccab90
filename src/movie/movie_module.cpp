// The movie module: FFmpeg's decoding behind the game's movie decoder.
#include <fmt/format.h>

#include "engine/video/movie_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace engine {
namespace {

// Set by DuskmereMovieModule. LogWarning goes through it, so it has to be set before Open or Probe
// is called.
const MovieHost* host = nullptr;

template <class... Args>
void LogWarning(fmt::format_string<Args...> format, Args&&... args) {
  host->warn(fmt::vformat(format, fmt::make_format_args(args...)));
}

constexpr int kSoundChannels = 2;
constexpr int kBytesPerPixel = 4;

// These deleters let unique_ptr free the library's objects. Most of the library's functions want
// the address of the pointer so that they can null it; here that is the deleter's own parameter.
struct FormatCloser {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecCloser {
  void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFreer {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScalerFreer {
  void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
struct ResamplerFreer {
  void operator()(SwrContext* resampler) const { swr_free(&resampler); }
};

using Format = std::unique_ptr<AVFormatContext, FormatCloser>;
using Codec = std::unique_ptr<AVCodecContext, CodecCloser>;
using Frame = std::unique_ptr<AVFrame, FrameFreer>;
using Packet = std::unique_ptr<AVPacket, PacketFreer>;

std::string ErrorText(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

Format OpenFormat(const Path& path) {
  // What the library has to say goes no further than our own warnings.
  av_log_set_level(AV_LOG_ERROR);
  // Given a null pointer, avformat_open_input allocates the context, and it frees it again on
  // failure. So ownership is taken only after success, and from then on each return closes the
  // file.
  AVFormatContext* raw = nullptr;
  if (const int error = avformat_open_input(&raw, path.c_str(), nullptr, nullptr); error < 0) {
    LogWarning("cannot open the movie {}: {}", path.string(), ErrorText(error));
    return nullptr;
  }
  Format format(raw);
  if (const int error = avformat_find_stream_info(format.get(), nullptr); error < 0) {
    LogWarning("cannot read the movie {}: {}", path.string(), ErrorText(error));
    return nullptr;
  }
  return format;
}

Codec OpenCodec(const AVStream& stream) {
  const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
  if (!codec) return nullptr;
  Codec context(avcodec_alloc_context3(codec));
  // The decoder needs the stream's parameters before it is opened, since some formats keep their
  // setup data there and not in the packets.
  if (!context || avcodec_parameters_to_context(context.get(), stream.codecpar) < 0) return nullptr;
  if (avcodec_open2(context.get(), codec, nullptr) < 0) return nullptr;
  return context;
}

double Seconds(int64_t timestamp, AVRational base) {
  // A missing timestamp counts as zero. With a base of 1/90000, a timestamp of 180000 gives 2
  // seconds.
  return timestamp == AV_NOPTS_VALUE ? 0 : static_cast<double>(timestamp) * av_q2d(base);
}

// The sound index may be negative, which is what av_find_best_stream answers when there is no such
// stream.
MovieFacts FactsOf(const AVFormatContext& format, int pictureIndex, int soundIndex) {
  const AVStream& pictures = *format.streams[pictureIndex];
  MovieFacts facts{.width = pictures.codecpar->width,
                   .height = pictures.codecpar->height,
                   .frameRate = av_q2d(pictures.avg_frame_rate),
                   .hasSound = soundIndex >= 0};
  // The picture stream's own length goes first, as the file's may be that of a longer sound track.
  // The file's is counted in AV_TIME_BASE units, so 2500000 gives 2.5 seconds. With neither known,
  // the length keeps its default.
  if (pictures.duration > 0) {
    facts.length = Seconds(pictures.duration, pictures.time_base);
  } else if (format.duration > 0) {
    facts.length = static_cast<double>(format.duration) / AV_TIME_BASE;
  }
  return facts;
}

// One open movie. Data goes from the file into packet, through the decoder into frame, then as a
// clone into pending, and from there to Convert. Packet and frame are reused at every step, so
// nothing may hold on to their contents.
struct State {
  Format format;
  Codec pictureCodec;
  int pictureIndex = -1;
  int soundIndex = -1;
  MovieFacts facts;
  Frame frame{av_frame_alloc()};
  Frame pending;  // decoded, but not yet due
  Packet packet{av_packet_alloc()};
  std::unique_ptr<SwsContext, ScalerFreer> scaler;
  bool drained = false;  // the decoder has given its last picture
  // Set once no further picture can be had, which may happen in the same call that still gives out
  // the last one.
  bool atEnd = false;
  bool wrote = false;

  // Null at the end of the file.
  AVFrame* NextPicture() {
    while (!drained) {
      // The decoder is asked first and fed only when it answers EAGAIN, because one packet may
      // yield no picture yet or several.
      const int received = avcodec_receive_frame(pictureCodec.get(), frame.get());
      if (received == 0) return frame.get();
      if (received == AVERROR_EOF) {
        drained = true;
        break;
      }
      if (received != AVERROR(EAGAIN)) {
        LogWarning("a movie's picture cannot be decoded: {}", ErrorText(received));
        // An error ends the pictures for good, and the caller sees the same null as at the end of
        // the file.
        drained = true;
        break;
      }
      SendNextPacket();
    }
    return nullptr;
  }

  // Feeds the decoder one packet of the picture stream and drops those of other streams on the
  // way.
  void SendNextPacket() {
    while (av_read_frame(format.get(), packet.get()) >= 0) {
      const bool isPicture = packet->stream_index == pictureIndex;
      if (isPicture) avcodec_send_packet(pictureCodec.get(), packet.get());
      // Each packet read holds a reference to its data, which has to be dropped whether the packet
      // was used or not.
      av_packet_unref(packet.get());
      if (isPicture) return;
    }
    // A null packet starts the flush: the decoder gives out the pictures it still holds and then
    // AVERROR_EOF, which ends the loop in NextPicture.
    avcodec_send_packet(pictureCodec.get(), nullptr);
  }

  void Convert(const AVFrame& picture, std::vector<uint8_t>& rgba) {
    const int width = facts.width;
    const int height = facts.height;
    // The library keeps the scaler while size and format stay the same, and otherwise frees it and
    // makes another. So ownership is released to the call and its result taken back.
    scaler.reset(sws_getCachedContext(scaler.release(), picture.width, picture.height,
                                      static_cast<AVPixelFormat>(picture.format), width, height,
                                      AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    rgba.resize(static_cast<size_t>(width) * height * kBytesPerPixel);
    // The texture wants its bottom row first: write from the last row up.
    uint8_t* rows[4] = {rgba.data() + static_cast<size_t>(height - 1) * width * kBytesPerPixel};
    // The negative stride steps back one row at a time. For a picture of 4 by 3 pixels, 48 bytes,
    // the first row goes to byte 32, the second to 16 and the last to 0.
    int strides[4] = {-width * kBytesPerPixel};
    sws_scale(scaler.get(), picture.data, picture.linesize, 0, picture.height, rows, strides);
  }
};

// Decodes forward only. Once a picture has been given out, asking for an earlier time yields false
// and not the earlier picture.
class FfmpegMovie final : public MovieDecoder {
 public:
  explicit FfmpegMovie(std::unique_ptr<State> state) : state(std::move(state)) {}
  const MovieFacts& Facts() const override { return state->facts; }
  bool DecodePictureAt(double seconds, std::vector<uint8_t>& rgba) override;
  bool AtEnd() const override { return state->atEnd; }
  MovieSound DecodeSound() override;

 private:
  std::unique_ptr<State> state;
};

std::unique_ptr<MovieDecoder> Open(const Path& path) {
  // The state owns whatever has been opened so far, so every early return below also closes the
  // file.
  auto state = std::make_unique<State>();
  state->format = OpenFormat(path);
  if (!state->format) return nullptr;
  AVFormatContext& format = *state->format;
  state->pictureIndex = av_find_best_stream(&format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  state->soundIndex = av_find_best_stream(&format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (state->pictureIndex < 0) {
    LogWarning("the movie {} has no pictures", path.string());
    return nullptr;
  }
  state->pictureCodec = OpenCodec(*format.streams[state->pictureIndex]);
  if (!state->pictureCodec) {
    LogWarning("no decoder for the pictures of the movie {}", path.string());
    return nullptr;
  }
  state->facts = FactsOf(format, state->pictureIndex, state->soundIndex);
  // Convert derives its buffer size and strides from these, so a movie without a size is refused
  // here.
  if (state->facts.width <= 0 || state->facts.height <= 0) return nullptr;
  return std::make_unique<FfmpegMovie>(std::move(state));
}

// Reads the facts without opening a decoder, so Open may still answer null for a movie that was
// probed with success.
std::optional<MovieFacts> Probe(const Path& path) {
  const Format format = OpenFormat(path);
  if (!format) return std::nullopt;
  const int pictures = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (pictures < 0) return std::nullopt;
  return FactsOf(*format, pictures,
                 av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0));
}

// True means that rgba was refilled. On false it is untouched, and the caller can go on showing
// what it has.
bool FfmpegMovie::DecodePictureAt(double seconds, std::vector<uint8_t>& rgba) {
  const AVRational base = state->format->streams[state->pictureIndex]->time_base;
  // Owned by hand: released from pending, then freed either when a later picture replaces it or
  // after the conversion.
  AVFrame* shown = nullptr;
  // The picture shown at a time is the last one that starts at or before it; the first one that starts
  // later waits in `pending` for its turn.
  while (true) {
    // With pictures at 0, 0.04 and 0.08 seconds, a call for 0.05 takes the first, replaces it with
    // the second and leaves the third pending. A call for 0.06 then finds nothing new and returns
    // false.
    if (!state->pending) {
      AVFrame* next = state->NextPicture();
      if (!next) {
        state->atEnd = true;
        break;
      }
      // The clone holds its own reference to the picture, so the shared frame can be emptied for
      // the next decoding.
      state->pending.reset(av_frame_clone(next));
      av_frame_unref(next);
    }
    const double start = Seconds(state->pending->best_effort_timestamp, base);
    // The very first picture is taken even if it starts later than asked, so a movie whose
    // timestamps begin above zero still shows something at once.
    if (start > seconds && (state->wrote || shown)) break;
    if (shown) av_frame_free(&shown);
    shown = state->pending.release();
  }
  if (!shown) return false;
  state->Convert(*shown, rgba);
  av_frame_free(&shown);
  state->wrote = true;
  return true;
}

MovieSound FfmpegMovie::DecodeSound() {
  MovieSound sound;
  if (state->soundIndex < 0) return sound;
  // The file is opened a second time, so that reading through all the sound does not move the
  // place from which the pictures are read.
  const Format format = OpenFormat(state->format->url);
  if (!format) return sound;
  const Codec codec = OpenCodec(*format->streams[state->soundIndex]);
  if (!codec) return sound;
  sound.sampleRate = codec->sample_rate;
  sound.channels = kSoundChannels;
  SwrContext* raw = nullptr;
  // The output is interleaved 16-bit stereo at the source's own rate; only the layout and the
  // sample format change.
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  swr_alloc_set_opts2(&raw, &stereo, AV_SAMPLE_FMT_S16, codec->sample_rate, &codec->ch_layout,
                      codec->sample_fmt, codec->sample_rate, 0, nullptr);
  std::unique_ptr<SwrContext, ResamplerFreer> resampler(raw);
  // A fresh result, because the rate and channel count are already set in sound.
  if (!resampler || swr_init(resampler.get()) < 0) return {};
  const Packet packet(av_packet_alloc());
  const Frame frame(av_frame_alloc());
  const auto drain = [&] {
    while (avcodec_receive_frame(codec.get(), frame.get()) == 0) {
      // This is an upper bound, so the buffer grows by it and is then cut to what was made. With
      // room for 1024 and 1000 made, 2048 values are added and 48 taken off. A negative count is
      // an error and adds nothing.
      const int room = swr_get_out_samples(resampler.get(), frame->nb_samples);
      const size_t at = sound.samples.size();
      sound.samples.resize(at + static_cast<size_t>(room) * kSoundChannels);
      uint8_t* out[1] = {reinterpret_cast<uint8_t*>(sound.samples.data() + at)};
      const int made = swr_convert(resampler.get(), out, room,
                                   const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
      sound.samples.resize(at + static_cast<size_t>(std::max(made, 0)) * kSoundChannels);
      av_frame_unref(frame.get());
    }
  };
  while (av_read_frame(format.get(), packet.get()) >= 0) {
    if (packet->stream_index == state->soundIndex && avcodec_send_packet(codec.get(), packet.get()) == 0)
      drain();
    av_packet_unref(packet.get());
  }
  // The decoder may hold samples back after the last packet; the null packet makes it give them up
  // to the final drain.
  avcodec_send_packet(codec.get(), nullptr);
  drain();
  return sound;
}

const MovieModule kModule{Open, Probe};

}  // namespace
}  // namespace engine

extern "C" __attribute__((visibility("default"))) const engine::MovieModule* DuskmereMovieModule(
    const engine::MovieHost* given) {
  // Only the pointer is kept, so the host has to outlive every use of the module.
  engine::host = given;
  return &engine::kModule;
}
