// State XML, host state chunk, the state queue and the deferred jobs of the processor.
#include "core/ZentavoAudioProcessor.h"
#include "core/StateChunk.h"

#include <cmath>

namespace
{
    enum DeferredJob
    {
        jobNewUndoTransaction = 0,
        jobMarkPresetModified = 2,
        jobClearUndoHistory = 3,
        jobEndRandomise = 4,
        jobRandomise = 5,
        jobApplyState = 6,
        jobFadeIn = 7,
        jobRefreshEditor = 8,
        jobCloseRestoreWindow = 9
    };

    const char* const pluginVersionText = "1.0.2";

    juce::String tableAttributeName (int unitIndex)
    {
        return "mpetblstr" + juce::String (unitIndex + 1);
    }

    juce::String unitTreeName (int unitIndex)
    {
        return "mpe" + juce::String (unitIndex + 1);
    }

    const juce::Identifier optionIds[] = { "masterlock", "rndopt_fxtyp", "rndopt_mod" };
}

//==============================================================================
void ZentavoAudioProcessor::writeStateToXml (juce::XmlElement& xml) const
{
    // The version text reads as a number up to its second dot: "1.0".
    xml.setAttribute ("pluginVersion", (double) (float) juce::String (pluginVersionText).getDoubleValue());
    xml.setAttribute ("presetName", presetNameValue.toString());
    xml.setAttribute ("lastPresetFolder", lastPresetPath);
    xml.setAttribute ("procorder", uiStateTree.getProperty ("procorder").toString());

    for (auto& id : optionIds)
        xml.setAttribute (id, uiStateTree.getProperty (id).toString().getIntValue());

    for (int row = 0; row < ParameterTable::numRows; ++row)
        xml.setAttribute (rowIds[row], (double) getParameterByIndex (row));

    if (wsShapeTree.isValid())
        xml.addChildElement (wsShapeTree.createXml().release());

    for (auto& block : mpeParams)
        if (block.unitTree.isValid())
            xml.addChildElement (block.unitTree.createXml().release());

    for (int u = 0; u < 4; ++u)
        xml.setAttribute (tableAttributeName (u), mpeParams[u].tableToString());
}

juce::XmlElement ZentavoAudioProcessor::createPresetXml() const
{
    juce::XmlElement xml (stateTag);
    writeStateToXml (xml);
    return xml;
}

float ZentavoAudioProcessor::sanitisedRowValue (const juce::XmlElement& xml, int row) const
{
    const auto& range = table.ranges[(size_t) row];
    const auto fallback = table.defaults[(size_t) row];
    const auto& id = rowIds[row];

    // An older or partial state must not silence the plug-in: a missing row
    // keeps its default rather than becoming 0.
    if (! xml.hasAttribute (id))
        return fallback;

    // "nan" and "inf" parse as numbers and would pass a plain clamp.
    const auto value = StateChunk::readNumber (xml.getStringAttribute (id));

    if (! std::isfinite (value))
        return fallback;

    return (float) juce::jlimit ((double) range.start, (double) range.end, value);
}

float ZentavoAudioProcessor::valueAfterSetting (int row, float plainValue) const
{
    auto* p = getParameterForRow (row);

    if (p == nullptr)
        return plainValue;

    // setParameterByIndex stores from0to1 (to0to1 (v)); getParameterByIndex
    // reads from0to1 (to0to1 (stored)).
    const auto stored = p->convertFrom0to1 (p->convertTo0to1 (plainValue));
    return p->convertFrom0to1 (p->convertTo0to1 (stored));
}

ZentavoAudioProcessor::StateApplyPlan ZentavoAudioProcessor::planStateApply (const juce::XmlElement& xml) const
{
    StateApplyPlan plan;

    plan.presetName = xml.hasAttribute ("presetName") ? xml.getStringAttribute ("presetName") : juce::String ("Preset");
    plan.orderText = xml.hasAttribute ("procorder") ? xml.getStringAttribute ("procorder")
                                                    : juce::String (ProcessOrder::defaultText);

    const bool windowOpen = restoreWindowOpen.load();
    plan.restoreOptions = windowOpen;

    if (windowOpen)
    {
        plan.masterLock = xml.getIntAttribute ("masterlock", 0);
        plan.rndFxType = xml.getIntAttribute ("rndopt_fxtyp", 0);
        plan.rndMod = xml.getIntAttribute ("rndopt_mod", 0);
    }

    const bool lock = windowOpen ? plan.masterLock == 1 : getMasterLock();

    for (int row = 0; row < ParameterTable::numRows; ++row)
    {
        // Outside the restore window the master lock keeps the ducker, master
        // and randomiser-range rows.
        if (! windowOpen && lock && row >= ParameterTable::firstDuckerRow)
            continue;

        plan.rows[(size_t) row] = sanitisedRowValue (xml, row);
    }

    plan.wsShape = xml.getChildByName ("wsshape");

    for (int u = 0; u < 4; ++u)
    {
        plan.unitTrees[(size_t) u] = xml.getChildByName (unitTreeName (u));
        plan.tableTexts[(size_t) u] = xml.getStringAttribute (tableAttributeName (u));
    }

    return plan;
}

void ZentavoAudioProcessor::applyStateFromXml (const juce::XmlElement* xml)
{
    if (xml != nullptr && xml->getTagName().equalsIgnoreCase (stateTag))
    {
        loadingValue = 1;
        applyingState = true;

        const auto plan = planStateApply (*xml);

        presetNameValue.setValue (plan.presetName);

        undoManager.beginNewTransaction();
        uiStateTree.setProperty ("procorder", plan.orderText, &undoManager);
        processOrder.parseProcessOrder (plan.orderText);

        if (plan.restoreOptions)
        {
            uiStateTree.setProperty (optionIds[0], plan.masterLock, nullptr);
            uiStateTree.setProperty (optionIds[1], plan.rndFxType, nullptr);
            uiStateTree.setProperty (optionIds[2], plan.rndMod, nullptr);
        }

        for (int row = 0; row < ParameterTable::numRows; ++row)
            if (const auto& value = plan.rows[(size_t) row])
                setParameterByIndex (row, *value);

        // The state root keeps its own "wsshape" child; only the handle moves.
        if (plan.wsShape != nullptr)
            wsShapeTree = StateChunk::treeFromXml (*plan.wsShape);

        for (int u = 0; u < 4; ++u)
            if (auto* unitXml = plan.unitTrees[(size_t) u])
                mpeParams[u].unitTree = StateChunk::treeFromXml (*unitXml);

        for (int u = 0; u < 4; ++u)
            mpeParams[u].tableFromString (plan.tableTexts[(size_t) u]);
    }

    restoreWindowOpen = false;
    applyingState = false;
    startTimer (jobRefreshEditor, 100);
}

void ZentavoAudioProcessor::overlayQueuedState (juce::XmlElement& xml, const juce::XmlElement& queued) const
{
    const auto plan = planStateApply (queued);

    xml.setAttribute ("presetName", plan.presetName);
    xml.setAttribute ("procorder", plan.orderText);

    if (plan.restoreOptions)
    {
        xml.setAttribute (optionIds[0], plan.masterLock);
        xml.setAttribute (optionIds[1], plan.rndFxType);
        xml.setAttribute (optionIds[2], plan.rndMod);
    }

    for (int row = 0; row < ParameterTable::numRows; ++row)
        if (const auto& value = plan.rows[(size_t) row])
            xml.setAttribute (rowIds[row], (double) valueAfterSetting (row, *value));

    // Children in the writer's order: the curve tree, then the unit trees.
    xml.deleteAllChildElements();

    const auto wsTree = plan.wsShape != nullptr ? StateChunk::treeFromXml (*plan.wsShape) : wsShapeTree;

    if (wsTree.isValid())
        xml.addChildElement (wsTree.createXml().release());

    for (int u = 0; u < 4; ++u)
    {
        const auto* unitXml = plan.unitTrees[(size_t) u];
        const auto unitTree = unitXml != nullptr ? StateChunk::treeFromXml (*unitXml) : mpeParams[u].unitTree;

        if (unitTree.isValid())
            xml.addChildElement (unitTree.createXml().release());
    }

    // The table text as the unit will write it after reading the new text,
    // which it may refuse and then keep its current table.
    for (int u = 0; u < 4; ++u)
    {
        const auto& text = plan.tableTexts[(size_t) u];

        if (text.isEmpty())
            continue;

        MpeParams probe;
        probe.init (u);
        probe.tableFromString (mpeParams[u].tableToString());
        probe.tableFromString (text);
        xml.setAttribute (tableAttributeName (u), probe.tableToString());
    }
}

std::shared_ptr<const juce::XmlElement> ZentavoAudioProcessor::newestQueuedState() const
{
    const juce::ScopedLock sl (pendingLock);
    return pendingState != nullptr ? pendingState : stateBeingApplied;
}

//==============================================================================
void ZentavoAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement xml (stateTag);
    writeStateToXml (xml);

    if (const auto queued = newestQueuedState())
        if (queued->getTagName().equalsIgnoreCase (stateTag))
            overlayQueuedState (xml, *queued);

    StateChunk::write (xml, destData);
}

void ZentavoAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    queuePendingState (StateChunk::read (data, sizeInBytes));
    startTimer (jobCloseRestoreWindow, 200);
}

void ZentavoAudioProcessor::queuePendingState (std::unique_ptr<juce::XmlElement> xml)
{
    if (xml == nullptr)
        return;

    std::shared_ptr<const juce::XmlElement> incoming (std::move (xml));

    {
        const juce::ScopedLock sl (pendingLock);
        std::swap (pendingState, incoming);
    }

    // `incoming` now holds the dropped state, freed outside the lock.
    statePending = true;
    setOutputFadeTarget (0.0f);
    startTimer (jobApplyState, 30);
}

void ZentavoAudioProcessor::runDeferredApply()
{
    std::shared_ptr<const juce::XmlElement> xml;

    {
        const juce::ScopedLock sl (pendingLock);

        // A state queued while the previous job 6 ran was taken by that run.
        if (pendingState == nullptr)
            return;

        xml = std::move (pendingState);
        stateBeingApplied = xml;
    }

    applyStateFromXml (xml.get());

    {
        const juce::ScopedLock sl (pendingLock);
        stateBeingApplied.reset();
        lastAppliedState = xml;
    }

    startTimer (jobFadeIn, 50);
}

//==============================================================================
void ZentavoAudioProcessor::timerCallback (int timerID)
{
    switch (timerID)
    {
        case jobNewUndoTransaction:
            undoManager.beginNewTransaction();
            stopTimer (timerID);
            break;

        case jobMarkPresetModified:
            stopTimer (timerID);
            markPresetModified();
            break;

        case jobClearUndoHistory:
            stopTimer (timerID);
            undoManager.clearUndoHistory();
            break;

        case jobEndRandomise:
            stopTimer (timerID);
            randomiseBusy = false;
            randomising = false;
            break;

        case jobRandomise:
            // Nothing starts this job; if something did, it would keep
            // randomising at its interval until stopped.
            randomise ("ALL", false);
            break;

        case jobApplyState:
            stopTimer (timerID);
            runDeferredApply();
            break;

        case jobFadeIn:
            stopTimer (timerID);
            setOutputFadeTarget (1.0f);
            delayParams.clearRequested = true;
            statePending = false;
            break;

        case jobRefreshEditor:
            stopTimer (timerID);
            loadingValue = 0;

            if (getActiveEditor() != nullptr)
                refreshValue = refreshValue.toString().getIntValue() == 1 ? 0 : 1;

            break;

        case jobCloseRestoreWindow:
            stopTimer (timerID);
            restoreWindowOpen = false;
            break;

        default:
            stopTimer (timerID);
            break;
    }
}
