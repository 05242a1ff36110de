/*
 * Reads the program lists that a VST3 plug-in declares through its unit-information interface,
 * returning each list's name with its program names in order. The framework's extension visitor
 * hands over the raw component. A non-VST3 instance, or one without that interface, yields an
 * empty vector.
 */
#include "tools/host/Vst3ProgramList.h"

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

namespace zentavo::host
{
std::vector<ProgramList> vst3ProgramLists (juce::AudioPluginInstance& plugin)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    };

    Visitor visitor;
    plugin.getExtensions (visitor);

    std::vector<ProgramList> lists;
    if (visitor.component == nullptr)
        return lists;

    Steinberg::Vst::IUnitInfo* units = nullptr;
    // A successful query adds a reference, which the release call at the end gives back.
    if (visitor.component->queryInterface (Steinberg::Vst::IUnitInfo::iid, (void**) &units) != Steinberg::kResultOk
        || units == nullptr)
        return lists;

    for (Steinberg::int32 i = 0; i < units->getProgramListCount(); ++i)
    {
        Steinberg::Vst::ProgramListInfo info {};
        if (units->getProgramListInfo (i, info) != Steinberg::kResultOk)
            continue;

        ProgramList list;
        list.name = juce::String (juce::CharPointer_UTF16 ((juce::CharPointer_UTF16::CharType*) info.name));
        for (Steinberg::int32 p = 0; p < info.programCount; ++p)
        {
            Steinberg::Vst::String128 name {};
            // A program whose name cannot be read still gets an empty entry, so positions in the
            // array match program indices.
            const auto ok = units->getProgramName (info.id, p, name) == Steinberg::kResultOk;
            list.programs.add (ok ? juce::String (juce::CharPointer_UTF16 ((juce::CharPointer_UTF16::CharType*) name)) : juce::String());
        }
        lists.push_back (list);
    }

    units->release();
    return lists;
}
} // namespace zentavo::host
