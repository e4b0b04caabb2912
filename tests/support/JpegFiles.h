#pragma once
// Real JPEG files for tests, encoded with libjpeg at full quality without
// colour subsampling, so that flat areas decode to their colour within a
// step or two. Link the test with JPEG::JPEG.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace varnell::testing {

// The picture's bytes; colour(x, y) gives 0xRRGGBB. Grey pictures are
// written with one component (the red byte of the colour).
inline std::string EncodeJpeg(int width, int height, const std::function<std::uint32_t(int, int)>& colour,
                              bool grey = false) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = grey ? 1 : 3;
  cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 100, TRUE);
  for (int c = 0; c < cinfo.num_components; ++c) {
    cinfo.comp_info[c].h_samp_factor = 1;
    cinfo.comp_info[c].v_samp_factor = 1;
  }
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * (grey ? 1 : 3));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = colour(x, y);
      if (grey) {
        row[static_cast<std::size_t>(x)] = static_cast<unsigned char>(c >> 16);
      } else {
        row[static_cast<std::size_t>(x) * 3] = static_cast<unsigned char>(c >> 16);
        row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<unsigned char>(c >> 8);
        row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<unsigned char>(c);
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string bytes(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return bytes;
}

// One colour all over.
inline std::string FlatJpeg(int width, int height, std::uint32_t colour = 0xFFFFFF) {
  return EncodeJpeg(width, height, [colour](int, int) { return colour; });
}

}  // namespace varnell::testing
