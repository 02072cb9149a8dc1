#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "game/core/save/SaveObject.h"
#include "game/creatures/Animal.h"

namespace kelvo {

class CEnvironment;

// The animals in the water of the running level, oldest first. The aquarium
// owns them: the animal factory appends every animal it makes to the current
// aquarium (the one made last), and the aquarium deletes them when it is
// cleared, trimmed or destroyed. It does not draw them: each animal is a
// layered drawing of its own. Saved as the element "aquarium".
class CAquarium : public save::CSaveObject {
public:
    static constexpr int32_t kTypeId = 1162;
    // No level holds more animals; the factory makes none beyond.
    static constexpr size_t kMostAnimals = 256;

    // An empty aquarium of the environment; it becomes the current one.
    explicit CAquarium(CEnvironment* environment);
    CAquarium(CAquarium const&) = delete;
    CAquarium& operator=(CAquarium const&) = delete;
    // Deletes the animals; the current aquarium is none afterwards when it was this one.
    ~CAquarium() override;

    // Deletes every animal.
    void Clear();
    // Appends the animal and takes it over; an animal already held is not taken twice.
    void AddAnimal(CAnimal* animal);
    bool IsFull() const { return m_Animals.size() >= kMostAnimals; }
    size_t GetCount() const { return m_Animals.size(); }

    void Update(float elapsed);
    // The hit animal on the highest layer; among equal layers the oldest. None
    // when no animal lies under the point.
    CAnimal* GetAnimalAt(int32_t x, int32_t y) const;
    void MouseMove(float x, float y);
    // Keeps at most the kind's number of animals of each limited kind, deleting
    // the oldest first; kinds without a limit are never trimmed.
    void Trim();

    // One record per animal of the current aquarium, oldest first; none
    // without a current aquarium.
    static std::vector<CAnimal::AnimalInfoT> GetAnimalInfos();

    // Saves every animal, then one "aquarium" row listing each animal's id and
    // row, quoted: 'id' 'row' per animal and a closing blank. Its index; 0,
    // writing nothing, while the writer is closed.
    int32_t Save() override;
    // Sets up the animal factory for the owner's level, then replaces the
    // animals by those of the row, up to kMostAnimals; ids no prototype has are
    // skipped. A row the reader does not hold leaves the aquarium empty.
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void RegisterSaveType();

    // The aquarium the factory fills, or none.
    static CAquarium* s_Current;

    // Makes an aquarium the one the factory fills while it is being filled,
    // then gives the factory back the one it had.
    class CCurrentScope {
    public:
        explicit CCurrentScope(CAquarium& aquarium)
            : m_Previous(s_Current)
        {
            s_Current = &aquarium;
        }
        ~CCurrentScope() { s_Current = m_Previous; }
        CCurrentScope(CCurrentScope const&) = delete;
        CCurrentScope& operator=(CCurrentScope const&) = delete;

    private:
        CAquarium* m_Previous;
    };

    std::list<std::unique_ptr<CAnimal>> m_Animals;
    CEnvironment* m_Environment = nullptr;
};

}
