/*
 * Carries a picture through two temporary files, a BMP and then the archive packed from it, with
 * the line-sink overload only supplying the clearing and encoding callbacks to the other, so that
 * one sequence of steps serves both.
 */
#include "avatar/Regeneration.h"

#include "platform/Exception.h"
#include "platform/StringList.h"
#include "port/FileView.h"
#include "port/Files.h"

void Regenerate(const TRegenerationInputs& inputs, TZlibMultiple& zip,
                const std::string& working_directory, TLineSink& frame_block,
                TLineSink& time_block) {
  Regenerate(
      inputs, zip, working_directory,
      [&] {
        frame_block.Clear();
        time_block.Clear();
      },
      [&](std::span<const uint8_t> archive) {
        EncodeLines(archive, inputs.frames, inputs.time, inputs.position, frame_block, time_block);
      });
}

void Regenerate(const TRegenerationInputs& inputs, TZlibMultiple& zip,
                const std::string& working_directory, const std::function<void()>& before_reading,
                const std::function<void(std::span<const uint8_t>)>& use) {
  // Both names are full paths; the archive's entry takes only the file-name
  // part, and a single entry is stored without a directory.
  const std::string bmp_name = working_directory + "/avatar.bmp";
  const std::string archive_name = working_directory + "/avatar.tsl";

  inputs.picture.SaveToFile(bmp_name);
  {
    const TStringList source_names{bmp_name};
    zip.SetCompressionLevel(-1);
    zip.PackListToFile(source_names, archive_name);
  }
  port::RemoveFileIgnoringResult(bmp_name);

  before_reading();
  {
    // The bytes given to use belong to this view, so use must finish with them or copy them before
    // it returns; the scope ends the view's life before the file is removed.
    port::TFileView archive;
    ThrowIfFailed(archive.Map(archive_name), archive_name);
    use(archive.Bytes());
  }
  port::RemoveFileIgnoringResult(archive_name);
}
