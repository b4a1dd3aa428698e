-- First Ardour run: a new session with the plug-in on two MIDI tracks (VST3
-- and LV2), host program selection, MIDI into the tracks, a little transport,
-- a host parameter set on each, then save and close.
-- Usage: ardour7-lua create.lua <this folder> <work folder>

local testDir, workDir = arg[1], arg[2]
package.path = testDir .. "/?.lua;" .. package.path
local T = require ("common")
local sessionDir = workDir .. "/session"

local function newMidiTrack (info, name)
    local tracks = Session:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
                                           ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2),
                                           true, info, nil, nil, 1, name,
                                           ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal,
                                           true, false)
    for t in tracks:iter() do return t end
    return nil
end

-- Every named slot of the program list must be offered by the host as a
-- preset whose URI ends in that slot's number.
local function checkPresets (format, plug, list, uriOfSlot)
    local seen, wrong, checked = {}, {}, 0
    for slot = 0, T.numPrograms - 1 do
        local name = T.programName (list, slot)
        if name ~= "" and not seen[name] then
            seen[name] = true
            checked = checked + 1
            local preset = plug:preset_by_label (name)
            local want = uriOfSlot (slot)
            if not preset or not preset.valid or preset.uri:sub (-#want) ~= want then
                wrong[#wrong + 1] = string.format ("%d %q -> %s", slot, name, preset and preset.uri or "none")
            end
        end
    end
    T.check (checked > 0 and #wrong == 0,
             format .. ": the " .. checked .. " distinct program names of the saved program list are the host's presets, each at its slot",
             checked == 0 and "no named program" or table.concat (wrong, "; "))
end

local function main()
    T.check (T.startEngine(), "dummy audio backend selected")

    create_session (sessionDir, T.sessionName, 48000)
    if not T.check (Session ~= nil, "session created in " .. sessionDir) then return end
    T.check (Session:nominal_sample_rate() == 48000, "session runs at 48 kHz", tostring (Session:nominal_sample_rate()))

    local vst3Info = ARDOUR.LuaAPI.new_plugin_info (T.pluginName, ARDOUR.PluginType.VST3)
    local lv2Info = ARDOUR.LuaAPI.new_plugin_info (T.lv2Uri, ARDOUR.PluginType.LV2)
    T.check (not vst3Info:isnil(), "Ardour knows the VST3 (from its scan cache)")
    T.check (not lv2Info:isnil(), "Ardour knows the LV2 " .. T.lv2Uri)
    if vst3Info:isnil() or lv2Info:isnil() then return end

    local vst3Track = newMidiTrack (vst3Info, T.vst3Track)
    local lv2Track = newMidiTrack (lv2Info, T.lv2Track)
    local vst3 = T.plugin (vst3Track)
    local lv2 = T.plugin (lv2Track)
    T.check (vst3 ~= nil and vst3:display_name() == T.pluginName, "MIDI track with the VST3 instantiated")
    T.check (lv2 ~= nil and lv2:display_name() == T.pluginName, "MIDI track with the LV2 instantiated")
    if not vst3 or not lv2 then return end

    local vst3Plug = vst3:to_insert():plugin (0)
    local lv2Plug = lv2:to_insert():plugin (0)

    -- The host's view of the parameters.
    local wrongNames = {}
    for h, name in pairs (T.expectedHostNames) do
        local ok = false
        local label = vst3Plug:parameter_label (vst3Plug:nth_parameter (h, ok))
        if label ~= name then wrongNames[#wrongNames + 1] = string.format ("%d is %q", h, label) end
    end
    T.check (#wrongNames == 0, "VST3: host parameters 0, 1, 2, 3, 5, 21 carry their names", table.concat (wrongNames, ", "))

    local lv2Names = T.lv2ControlNames (lv2)
    local contiguous = #lv2Names == 90
    for i, n in ipairs (lv2Names) do contiguous = contiguous and n == i - 1 end
    T.check (contiguous, "LV2: Ardour offers the 90 host parameters as property controls hostparam_00..89",
             #lv2Names .. " found")

    T.sleep (0.3)

    -- A first save: the program list as each format stores it.
    T.check (Session:save_state ("", false, false, false, false, false) == 0, "first save")
    local vst3Chunk, whyV = T.readVst3Chunk (sessionDir)
    local lv2Chunk, whyL = T.readLv2Chunk (sessionDir)
    local problemV = whyV or T.chunkProblem (vst3Chunk)
    local problemL = whyL or T.chunkProblem (lv2Chunk)
    T.check (problemV == nil, "VST3: the session XML holds our state chunk (Ph_6VantorBank, Version100, 100 records)", problemV)
    T.check (problemL == nil and #lv2Chunk == T.stateSize,
             "LV2: the plug-in's state file holds our state chunk of exactly " .. T.stateSize .. " bytes",
             problemL or (lv2Chunk and #lv2Chunk .. " bytes"))
    if problemV or problemL then return end

    local list = T.programList (vst3Chunk)
    T.check (T.programList (lv2Chunk) == list, "VST3 and LV2 save the same program list")
    T.check (T.programName (list, 0) ~= "", "program 0 of the saved list has a name: " .. T.programName (list, 0))

    checkPresets ("VST3", vst3Plug, list, function (slot) return string.format (":%04d", slot) end)
    checkPresets ("LV2", lv2Plug, list, function (slot) return ":preset" .. (slot + 1) end)

    -- The host selects a program of the list: the host must be told the
    -- values of the program now shown.
    local cutoffNow = T.vst3Param (vst3, T.cutoffHost)
    local slot
    for k = 1, T.numPrograms - 1 do
        local v = T.record (list, k):byte (T.cutoffByte + 1)
        if T.programName (list, k) ~= "" and v <= T.cutoffMax
           and math.abs (v / T.cutoffMax - cutoffNow) > 0.5 / T.cutoffMax then
            local first = vst3Plug:preset_by_label (T.programName (list, k))
            if first and first.uri:sub (-5) == string.format (":%04d", k) then slot = k; break end
        end
    end

    if T.check (slot ~= nil, "a host program whose LPF CUTOFF differs from the current value") then
        local name = T.programName (list, slot)
        local want = T.record (list, slot):byte (T.cutoffByte + 1) / T.cutoffMax
        T.check (vst3Plug:load_preset (vst3Plug:preset_by_label (name)), "VST3: Ardour loads host program " .. slot .. " (" .. name .. ")")
        local got
        local updated = T.waitFor (5.0, function()
            got = T.vst3Param (vst3, T.cutoffHost)
            return math.abs (got - want) < 1e-4
        end)
        T.check (updated, string.format ("VST3: after selecting host program %d the host reads its LPF CUTOFF %.5f", slot, want),
                 string.format ("reads %.5f", got))

        local lv2Preset = lv2Plug:preset_by_label (name)
        T.check (lv2Preset ~= nil and lv2Plug:load_preset (lv2Preset), "LV2: Ardour loads host program " .. slot .. " (" .. name .. ")")
    end

    -- Program selection from the track's MIDI: Bank Select (CC 32) 1 selects
    -- program 100, which the host then reads as Program No.
    T.check (T.sendMidi (vst3Track, { 0xB0, 32, 1 }), "VST3 track: Bank Select 1 written to the track's input")
    local programNo
    local bankSelected = T.waitFor (5.0, function()
        programNo = T.vst3Param (vst3, 0) * 999
        return math.abs (programNo - 100) < 0.01
    end)
    T.check (bankSelected, "VST3: after Bank Select 1 the host reads Program No. 100", string.format ("reads %.2f", programNo))

    -- A Program Change and a few notes into both tracks, with the transport
    -- rolling for the note offs.
    local toBoth = function (bytes)
        return T.sendMidi (vst3Track, bytes) and T.sendMidi (lv2Track, bytes)
    end
    T.check (toBoth ({ 0xC0, 5, 0x90, 60, 100, 0x90, 64, 90, 0x90, 67, 80 }), "Program Change 5 and three note ons written to both tracks")
    Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
    local rolled = T.waitFor (5.0, function() return Session:transport_rolling() end)
    T.sleep (0.5)
    T.check (toBoth ({ 0x80, 60, 0, 0x80, 64, 0, 0x80, 67, 0 }), "three note offs written to both tracks while rolling")
    T.sleep (0.5)
    Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
    T.waitFor (5.0, function() return not Session:transport_rolling() end)
    T.check (rolled and Session:transport_sample() > 0, "transport rolled and stopped",
             "position " .. tostring (Session:transport_sample()))
    -- What a VST3 makes of a Program Change depends on the host's mapping of
    -- it: reported, not judged.
    T.note (string.format ("VST3 after Program Change 5: Program No. %.0f, LPF CUTOFF %.0f (host program 0 has %d)",
                           T.vst3Param (vst3, 0) * 999, T.vst3Param (vst3, T.cutoffHost) * T.cutoffMax,
                           T.record (list, 0):byte (T.cutoffByte + 1)))

    -- The host parameter, set on each format.
    local value = T.cutoffSet / T.cutoffMax
    T.check (ARDOUR.LuaAPI.set_processor_param (vst3, T.cutoffHost, value), "VST3: LPF CUTOFF set to " .. T.cutoffSet .. " by the host")
    local control = T.lv2Control (lv2, T.cutoffHost)
    if T.check (control ~= nil, "LV2: LPF CUTOFF property control found") then
        control:set_value (value, PBD.GroupControlDisposition.NoGroup)
        T.note ("LV2: LPF CUTOFF sent to the plug-in as patch:Set; Ardour 7 does not take in the float values a "
                .. "JUCE LV2 reports back, so what the LV2 holds is read from its saved state below")
    end
    T.sleep (0.5)

    T.check (Session:save_state ("", false, false, false, false, false) == 0, "second save")
    for _, format in ipairs ({ "VST3", "LV2" }) do
        local again, why
        if format == "VST3" then again, why = T.readVst3Chunk (sessionDir) else again, why = T.readLv2Chunk (sessionDir) end
        local problem = why or T.chunkProblem (again)
        T.check (problem == nil, format .. ": state chunk still well formed after the second save", problem)
        if problem == nil then
            local _, edit = T.editPart (again)
            local saved = edit:byte (T.cutoffByte + 1)
            T.check (saved == T.cutoffSet, format .. ": the saved edit buffer holds LPF CUTOFF " .. T.cutoffSet,
                     "holds " .. tostring (saved))
        end
    end
end

local ok, err = pcall (main)
T.check (ok, "create script ran to its end", tostring (err))
if Session then close_session() end
T.finish ("create")
