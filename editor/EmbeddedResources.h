#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <cstdint>

/** The embedded named-resource table: every picture, font and data blob compiled into the
    plug-in, looked up by the 32-bit key of its resource name.

    A resource name is the file name with its dot turned into "_" ("background.png" is
    "background_png", its 2x twin "background2x.png" is "background2x_png"). The key starts
    at 0 and, for each byte of the UTF-8 name taken as a signed 8-bit value, becomes
    31 * key + byte, wrapping modulo 2^32. Only keys are compared: two names with one key
    would find the same entry, which the build rules out because the generated table does
    not compile with duplicate keys.

    The lookup is the one JUCE generates with the resources (PivrelBinaryData::getNamedResource),
    which switches on this key. Everything here is constant data; lookups are safe from any thread.
*/
struct EmbeddedResource
{
    const void* data = nullptr;   ///< null when the name is not in the table
    int size = 0;                 ///< bytes; 0 when the name is not in the table

    bool isValid() const noexcept { return data != nullptr && size > 0; }
};

/** The 32-bit key of a resource name (a NUL-terminated UTF-8 string). */
uint32_t embeddedResourceKey (const char* resourceName) noexcept;

/** The entry whose key equals the key of resourceName, or an empty resource. */
EmbeddedResource findEmbeddedResource (const char* resourceName);

/** The number of entries of the table. */
int getNumEmbeddedResources();

/** The resource names of all entries, in table order (for diagnostics and tests). */
juce::StringArray getEmbeddedResourceNames();

/** Embedded blobs that their users read by address rather than by an image name. */
namespace EmbeddedData
{
    EmbeddedResource overpassLight();       ///< TrueType, unit-panel labels, selectors, editor labels
    EmbeddedResource overpassRegular();     ///< TrueType, preset browser dialogues
    EmbeddedResource overpassSemiBold();    ///< TrueType, preset browser list rows
    EmbeddedResource overpassMonoLight();   ///< value boxes, slider text boxes, stepper, value overlay
    EmbeddedResource zoomButtonNormal();    ///< 32 x 32 PNG, zoom button at rest
    EmbeddedResource zoomButtonPressed();   ///< 32 x 32 PNG, zoom button held down
    EmbeddedResource presetArrowLeft();     ///< 32 x 32 PNG, preset header "previous" arrow
    EmbeddedResource presetArrowLeftFaded();
    EmbeddedResource presetArrowRight();    ///< 32 x 32 PNG, preset header "next" arrow
    EmbeddedResource presetArrowRightFaded();
}
