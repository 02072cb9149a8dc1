#pragma once

#include "platform/AudioFile.h"

#include <memory>
#include <string>

struct PakFileHandle;

namespace Engine {

// A data file read by the audio code through the pak layer: from the pak
// archive when it holds the name, else from the folder.
class PakAudioFile : public plat::AudioFile {
public:
    // Opens the file for reading; null when neither the archive nor the folder has it.
    static std::unique_ptr<PakAudioFile> Open(std::string const& fileName);
    ~PakAudioFile() override;
    PakAudioFile(PakAudioFile const&) = delete;
    PakAudioFile& operator=(PakAudioFile const&) = delete;

    size_t Read(void* buffer, size_t size) override;
    bool Seek(int64_t offset, Origin origin) override;
    int64_t Tell() override;

private:
    explicit PakAudioFile(PakFileHandle* handle);

    PakFileHandle* m_Handle = nullptr;
};

}
