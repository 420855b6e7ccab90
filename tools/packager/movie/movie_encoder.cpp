/*
 * Encodes RGBA pictures and a stereo track into an MP4 file and gives back its bytes. The
 * constructor opens the encoders and writes the header, AddPicture converts and encodes at once,
 * and SetSound only keeps the samples. Finish flushes the pictures, encodes the sound, closes the
 * file and reads it. It has to be the last call, since a flushed encoder takes no more input. The
 * State owns the FFmpeg objects and the temporary file, and releases both when destroyed.
 */
#include "packager/movie/movie_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace packager {
namespace {

constexpr int kPictureQuality = 5;  // of FFmpeg's scale, where 1 is best
constexpr int64_t kSoundBitRate = 128000;
constexpr int kSoundChannels = 2;

// For FFmpeg calls that report failure with a negative number; Need is for those that return null.
void Check(int result, const char* what) {
  if (result >= 0) return;
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(result, text, sizeof text);
  throw std::runtime_error(fmt::format("cannot {}: {}", what, text));
}

template <class T>
T* Need(T* made, const char* what) {
  if (!made) throw std::runtime_error(fmt::format("cannot {}", what));
  return made;
}

}  // namespace

// The constructor of MovieEncoder may throw halfway. The State is a finished object by then, so
// its destructor still frees whatever had been made, and the pointers start as null for that
// reason.
struct MovieEncoder::State {
  Settings settings;
  std::filesystem::path path;
  AVFormatContext* format = nullptr;
  AVCodecContext* pictures = nullptr;
  AVCodecContext* sound = nullptr;
  // Both streams belong to format and are freed with it.
  AVStream* pictureStream = nullptr;
  AVStream* soundStream = nullptr;
  SwsContext* scaler = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  // The number of pictures so far, which is also the time stamp of the next one.
  int64_t pictureCount = 0;
  std::vector<int16_t> samples;

  ~State() {
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&pictures);
    avcodec_free_context(&sound);
    if (format) {
      // Finish has closed the file already and left pb null, in which case there is nothing to
      // close here.
      if (format->pb) avio_closep(&format->pb);
      avformat_free_context(format);
    }
    std::error_code ignored;
    // Follows the closing of the file. The error code keeps a failed removal from throwing out of
    // a destructor.
    std::filesystem::remove(path, ignored);
  }

  // Hands over every packet that the codec has ready.
  void Drain(AVCodecContext* codec, AVStream* stream) {
    while (true) {
      const int received = avcodec_receive_packet(codec, packet);
      // EAGAIN means that the codec wants more input first, EOF that it has been flushed and is
      // empty.
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
      Check(received, "encode the movie");
      // The muxer may choose its own time base when the header is written. With 30 pictures a
      // second and a stream base of 1/15360, time stamp 1 becomes 512.
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      // The call takes over the packet's data and leaves it blank, so the same packet can serve
      // the next round.
      Check(av_interleaved_write_frame(format, packet), "write the movie");
    }
  }

  void OpenPictures() {
    const AVCodec* codec = Need(avcodec_find_encoder(AV_CODEC_ID_MPEG4), "find the MPEG-4 encoder");
    pictures = Need(avcodec_alloc_context3(codec), "make a picture encoder");
    pictures->width = settings.width;
    pictures->height = settings.height;
    pictures->time_base = {1, settings.frameRate};
    pictures->framerate = {settings.frameRate, 1};
    pictures->pix_fmt = AV_PIX_FMT_YUV420P;
    // At most a second lies between two key pictures.
    pictures->gop_size = settings.frameRate;
    // Asks for constant quality instead of a bit rate; global_quality is counted in FFmpeg's
    // lambda units, hence the factor.
    pictures->flags |= AV_CODEC_FLAG_QSCALE;
    pictures->global_quality = FF_QP2LAMBDA * kPictureQuality;
    // Formats with this flag keep the codec's setup data in the file's header. It must be set
    // before the encoder opens, and the parameters copied afterwards, when that data exists.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) pictures->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    Check(avcodec_open2(pictures, codec, nullptr), "open the picture encoder");
    pictureStream = Need(avformat_new_stream(format, nullptr), "add the pictures");
    pictureStream->time_base = pictures->time_base;
    Check(avcodec_parameters_from_context(pictureStream->codecpar, pictures), "describe the pictures");
  }

  void OpenSound() {
    const AVCodec* codec = Need(avcodec_find_encoder(AV_CODEC_ID_AAC), "find the AAC encoder");
    sound = Need(avcodec_alloc_context3(codec), "make a sound encoder");
    sound->sample_fmt = AV_SAMPLE_FMT_FLTP;
    sound->sample_rate = settings.sampleRate;
    sound->bit_rate = kSoundBitRate;
    sound->time_base = {1, settings.sampleRate};
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    Check(av_channel_layout_copy(&sound->ch_layout, &stereo), "lay out the sound");
    if (format->oformat->flags & AVFMT_GLOBALHEADER) sound->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    Check(avcodec_open2(sound, codec, nullptr), "open the sound encoder");
    soundStream = Need(avformat_new_stream(format, nullptr), "add the sound");
    soundStream->time_base = sound->time_base;
    Check(avcodec_parameters_from_context(soundStream->codecpar, sound), "describe the sound");
  }

  void EncodeSound() {
    AVFrame* chunk = Need(av_frame_alloc(), "make a sound frame");
    // Known only once the encoder is open.
    const int perFrame = sound->frame_size;
    const size_t total = samples.size() / kSoundChannels;
    for (size_t at = 0; at < total; at += perFrame) {
      // The last frame is filled up with silence. With 1024 samples a frame and 2500 in total, it
      // starts at 2048 and holds 452 samples and 572 zeros.
      const int count = static_cast<int>(std::min<size_t>(perFrame, total - at));
      chunk->nb_samples = perFrame;
      chunk->format = sound->sample_fmt;
      chunk->sample_rate = sound->sample_rate;
      Check(av_channel_layout_copy(&chunk->ch_layout, &sound->ch_layout), "lay out the sound");
      Check(av_frame_get_buffer(chunk, 0), "make room for the sound");
      for (int channel = 0; channel < kSoundChannels; ++channel) {
        // The encoder takes a separate plane of floats for each channel, so the interleaved
        // samples are pulled apart and scaled to the range from -1 to 1.
        auto* out = reinterpret_cast<float*>(chunk->data[channel]);
        for (int i = 0; i < perFrame; ++i) {
          out[i] = i < count ? samples[(at + i) * kSoundChannels + channel] / 32768.0f : 0;
        }
      }
      // Counted in samples, to match the time base of one over the sample rate.
      chunk->pts = static_cast<int64_t>(at);
      Check(avcodec_send_frame(sound, chunk), "encode the sound");
      // Drops the buffer and resets the frame's fields, which is why they are set anew in each
      // round.
      av_frame_unref(chunk);
      Drain(sound, soundStream);
    }
    av_frame_free(&chunk);
    // A null frame tells the encoder that the input is over, and Drain then fetches what it held
    // back.
    Check(avcodec_send_frame(sound, nullptr), "end the sound");
    Drain(sound, soundStream);
  }
};

// The order matters: the output format comes first, as its flags steer the encoders, and the
// streams must exist and the file be open before the header is written. The State's address in the
// path keeps encoders that live at the same time in one process apart.
MovieEncoder::MovieEncoder(const Settings& settings) : state(std::make_unique<State>()) {
  state->settings = settings;
  av_log_set_level(AV_LOG_ERROR);
  // FFmpeg's muxer writes to a file, which is read back whole when done.
  state->path = std::filesystem::temp_directory_path() /
                fmt::format("duskmere-movie-{}.mp4", static_cast<const void*>(state.get()));
  Check(avformat_alloc_output_context2(&state->format, nullptr, "mp4", state->path.c_str()), "make a movie");
  state->OpenPictures();
  if (settings.sampleRate > 0) state->OpenSound();
  Check(avio_open(&state->format->pb, state->path.c_str(), AVIO_FLAG_WRITE), "open the movie file");
  Check(avformat_write_header(state->format, nullptr), "start the movie");
  state->frame = Need(av_frame_alloc(), "make a picture frame");
  state->frame->format = AV_PIX_FMT_YUV420P;
  state->frame->width = settings.width;
  state->frame->height = settings.height;
  // Reads the format, width and height set above to work out the size of the buffer.
  Check(av_frame_get_buffer(state->frame, 0), "make room for a picture");
  state->packet = Need(av_packet_alloc(), "make a packet");
  state->scaler =
      Need(sws_getContext(settings.width, settings.height, AV_PIX_FMT_RGBA, settings.width, settings.height,
                          AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr),
           "convert pictures");
}

// Defined here because unique_ptr needs the complete State to delete it.
MovieEncoder::~MovieEncoder() = default;

void MovieEncoder::AddPicture(std::span<const uint8_t> rgba) {
  const Settings& settings = state->settings;
  if (rgba.size() != static_cast<size_t>(settings.width) * settings.height * 4) {
    throw std::runtime_error("a picture of the wrong size");
  }
  // The encoder may still hold the buffer of an earlier picture; in that case this gives the frame
  // a fresh one instead of overwriting it.
  Check(av_frame_make_writable(state->frame), "write a picture");
  const uint8_t* rows[1] = {rgba.data()};
  const int strides[1] = {settings.width * 4};
  sws_scale(state->scaler, rows, strides, 0, settings.height, state->frame->data, state->frame->linesize);
  state->frame->pts = state->pictureCount++;
  state->frame->quality = state->pictures->global_quality;  // the encoder reads it from each picture
  Check(avcodec_send_frame(state->pictures, state->frame), "encode a picture");
  state->Drain(state->pictures, state->pictureStream);
}

void MovieEncoder::SetSound(std::span<const int16_t> samples) {
  state->samples.assign(samples.begin(), samples.end());
}

std::string MovieEncoder::Finish() {
  Check(avcodec_send_frame(state->pictures, nullptr), "end the pictures");
  state->Drain(state->pictures, state->pictureStream);
  if (state->sound) state->EncodeSound();
  // Writes the index without which an MP4 file cannot be played. Closing then flushes the buffered
  // bytes, so both must precede the reading.
  Check(av_write_trailer(state->format), "end the movie");
  avio_closep(&state->format->pb);
  std::ifstream file(state->path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

}  // namespace packager
