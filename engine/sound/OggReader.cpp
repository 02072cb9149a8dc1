/*
 * Opens the file as Ogg Vorbis and decodes it whole; a failed open leaves sound untouched.
 */
#include "engine/sound/OggReader.h"

#include "platform/AudioOggFile.h"

namespace Engine {

bool ReadOggSound(std::unique_ptr<plat::AudioFile> file, plat::AudioData& sound)
{
    std::unique_ptr<plat::OggVorbisFile> ogg = plat::OggVorbisFile::Open(std::move(file));
    return ogg && plat::DecodeWholeSource(*ogg, sound);
}

}
