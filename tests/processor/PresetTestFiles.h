#pragma once

// Builders for state blocks and preset files, written byte by byte in little-endian order without
// any of the plug-in's own writers, so that the tests pin the format down independently.

#include "tests/support/TemporaryFolders.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace presettest
{
    constexpr int numStoredValues = 94;
    constexpr int numSlots = 12;
    constexpr size_t presetFormSize = 424;

    struct Bytes
    {
        std::vector<uint8_t> data;

        Bytes& u8 (uint8_t v)          { data.push_back (v); return *this; }

        Bytes& u32 (uint32_t v)
        {
            for (int i = 0; i < 4; ++i)
                data.push_back ((uint8_t) ((v >> (8 * i)) & 0xffu));
            return *this;
        }

        Bytes& i32 (int32_t v)         { return u32 ((uint32_t) v); }

        Bytes& f32 (float v)
        {
            uint32_t bits;
            std::memcpy (&bits, &v, 4);
            return u32 (bits);
        }

        Bytes& text (const char* s)    { while (*s != 0) data.push_back ((uint8_t) *s++); return *this; }
        Bytes& append (const Bytes& other) { data.insert (data.end(), other.data.begin(), other.data.end()); return *this; }

        size_t size() const            { return data.size(); }
        const void* ptr() const        { return data.data(); }
        int intSize() const            { return (int) data.size(); }
    };

    /** What a preset-form block holds. */
    struct PresetContent
    {
        std::array<float, numStoredValues> values {};
        std::array<int32_t, numSlots> types {};
    };

    inline Bytes presetForm (const PresetContent& content)
    {
        Bytes b;
        for (auto v : content.values) b.f32 (v);
        for (auto t : content.types)  b.i32 (t);
        return b;
    }

    /** The host-form trailer after the 424 bytes: 13 reserved zeros, layout, row, lock, Feedback Mode. */
    inline Bytes hostTrailer (int32_t layout, int32_t row, int32_t lock, float feedbackMode)
    {
        Bytes b;
        b.i32 (0).i32 (0).u8 (0).i32 (0);
        b.i32 (layout).i32 (row).i32 (lock).f32 (feedbackMode);
        return b;
    }

    /** The hash stored for a display name: h = 31·h + code point, 32-bit unsigned, from 0. */
    inline int32_t nameHash (const juce::String& name)
    {
        uint32_t h = 0;
        for (auto p = name.getCharPointer(); ! p.isEmpty();)
            h = 31u * h + (uint32_t) p.getAndAdvance();
        return (int32_t) h;
    }

    /** A preset file: "sirBqhmJ", version, total size, payload. */
    inline Bytes presetFile (const Bytes& payload, uint32_t version = 0x01000000u)
    {
        Bytes b;
        b.text ("sirBqhmJ").u32 (version).u32 ((uint32_t) (16 + payload.size()));
        return b.append (payload);
    }

    /** A recognisable preset: distinct, exactly representable values and the given slot types. */
    inline PresetContent distinctPreset (int seed = 1)
    {
        PresetContent c;
        for (int i = 0; i < numStoredValues; ++i)
            c.values[(size_t) i] = (float) ((i * 7 + seed * 13) % 128) / 128.0f;
        for (int k = 0; k < numSlots; ++k)
            c.types[(size_t) k] = (k * 5 + seed) % 19;
        return c;
    }

    inline void writeFile (const juce::File& file, const Bytes& bytes)
    {
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        file.create();   // the framework's replaceWithData deletes instead of writing zero bytes

        if (bytes.size() > 0)
            file.replaceWithData (bytes.ptr(), bytes.size());
    }

    /** Moves a folder aside and leaves a plain file under its name: a path that every write below
        it fails on, for a privileged user too. Returns false when the folder could not be moved. */
    inline bool replaceWithPlainFile (const juce::File& folder)
    {
        if (! folder.moveFileTo (folder.getSiblingFile (folder.getFileName() + " aside")))
            return false;

        writeFile (folder, Bytes().text ("a plain file"));
        return true;
    }

    inline std::vector<uint8_t> toVector (const juce::MemoryBlock& block)
    {
        const auto* p = static_cast<const uint8_t*> (block.getData());
        return { p, p + block.getSize() };
    }

    inline std::vector<uint8_t> fileBytes (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return toVector (block);
    }

    /** Every file and folder below a root: a file with its bytes, a folder with a marker. */
    using FolderSnapshot = std::map<juce::String, std::vector<uint8_t>>;

    inline FolderSnapshot snapshot (const juce::File& root)
    {
        FolderSnapshot result;

        if (root.isDirectory())
            for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFilesAndDirectories))
                result[entry.getFile().getFullPathName()] = entry.isDirectory() ? std::vector<uint8_t> { 0xd1 }
                                                                                : fileBytes (entry.getFile());
        return result;
    }

    /** Every file and folder below both temporary data roots, the per-user and the shared one. */
    inline FolderSnapshot snapshot (const ScopedTemporaryDataFolders& folders)
    {
        auto all = snapshot (folders.userDataHome());
        auto shared = snapshot (folders.sharedDataBase());
        all.insert (shared.begin(), shared.end());
        return all;
    }

    enum class NameOrder { ignoringCase, caseSensitive };

    /** The names of the files directly in a folder, sorted. */
    inline juce::StringArray fileNamesIn (const juce::File& folder, NameOrder order = NameOrder::ignoringCase)
    {
        juce::StringArray names;

        for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "*"))
            names.add (f.getFileName());

        names.sort (order == NameOrder::ignoringCase);
        return names;
    }

    /** The display names of a PresetLibrary folder's presets, in the library's order. (A template,
        so that the runners that load the plug-in binary need none of its code.) */
    template <typename PresetFolder>
    juce::StringArray presetNames (const PresetFolder& folder)
    {
        juce::StringArray names;

        for (const auto& entry : folder.presets)
            names.add (entry.name);

        return names;
    }
}
