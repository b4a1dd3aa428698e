-- Second Ardour run, in a fresh process: renames one program in each saved
-- plug-in state (so what comes back can only have come from the session),
-- reopens the session, checks the plug-ins, the host parameter and the
-- program list, saves again and closes.
-- Usage: ardour7-lua reload.lua <this folder> <work folder>

local testDir, workDir = arg[1], arg[2]
package.path = testDir .. "/?.lua;" .. package.path
local T = require ("common")
local sessionDir = workDir .. "/session"

-- Returns the program lists as edited into the session's files.
local function editSavedStates()
    local path = T.sessionFile (sessionDir)
    local xml = assert (T.readFile (path), "no session file")

    local state = assert (T.findVst3State (xml))
    local comp, why, offset = T.vst3Component (state.blob)
    assert (comp, why)
    local newComp = T.withProgramName (comp, T.reloadSlot, T.reloadNames.vst3)
    local blob = state.blob:sub (1, offset) .. newComp .. state.blob:sub (offset + #comp + 1)
    local text = T.base64Encode (blob)
    assert (T.base64Decode (text) == blob, "base64 round trip")
    T.writeFile (path, xml:sub (1, state.xmlFrom - 1) .. "<chunk>" .. text .. "</chunk>" .. xml:sub (state.xmlTo + 1))

    local ttlPath = assert (T.findLv2StateFile (sessionDir, xml))
    local ttl = assert (T.readFile (ttlPath))
    local old, from, to = T.lv2StateString (ttl)
    local chunk = assert (old and T.juceDecode (old), "no LV2 state string")
    local newChunk = T.withProgramName (chunk, T.reloadSlot, T.reloadNames.lv2)
    local encoded = T.juceEncode (newChunk)
    assert (T.juceDecode (encoded) == newChunk, "JUCE text round trip")
    T.writeFile (ttlPath, ttl:sub (1, from - 1) .. '"' .. encoded .. '"' .. ttl:sub (to + 1))

    return newComp, newChunk
end

local function firstDifference (a, b)
    for i = 1, math.min (#a, #b) do
        if a:byte (i) ~= b:byte (i) then return string.format ("first difference at byte %d", i - 1) end
    end
    return string.format ("lengths %d and %d", #a, #b)
end

local function main()
    local vst3Saved, lv2Saved = editSavedStates()
    local vst3List, lv2List = T.programList (vst3Saved), T.programList (lv2Saved)
    T.check (T.programName (vst3List, T.reloadSlot) == T.reloadNames.vst3
             and T.programName (lv2List, T.reloadSlot) == (T.reloadNames.lv2:gsub ("%s+$", "")),
             "program " .. T.reloadSlot .. " renamed in both saved states before reopening")

    T.check (T.startEngine(), "dummy audio backend selected")
    load_session (sessionDir, T.sessionName)
    if not T.check (Session ~= nil, "session reopened") then return end

    local vst3 = T.plugin (Session:route_by_name (T.vst3Track))
    local lv2 = T.plugin (Session:route_by_name (T.lv2Track))
    T.check (vst3 ~= nil and vst3:display_name() == T.pluginName and vst3:to_insert():plugin (0):get_info().type == ARDOUR.PluginType.VST3,
             "VST3 plug-in back on its track")
    T.check (lv2 ~= nil and lv2:display_name() == T.pluginName and lv2:to_insert():plugin (0):get_info().type == ARDOUR.PluginType.LV2,
             "LV2 plug-in back on its track")
    if not vst3 or not lv2 then return end

    -- The restored state reaches a VST3's host-side values through the
    -- controller, which JUCE refreshes from the processor on every restore.
    T.sleep (0.5)
    local want = T.cutoffSet / T.cutoffMax
    local got = T.vst3Param (vst3, T.cutoffHost)
    T.check (math.abs (got - want) < 0.5 / T.cutoffMax,
             string.format ("VST3: LPF CUTOFF back at %d (%.5f)", T.cutoffSet, want),
             string.format ("reads %.5f = %.1f", got, got * T.cutoffMax))
    T.note ("LV2: the LPF CUTOFF value cannot be read back from Lua (see the create run); its state is checked below")

    T.check (Session:save_state ("", false, false, false, false, false) == 0, "save after reopening")

    local vst3Chunk, whyV = T.readVst3Chunk (sessionDir)
    local problemV = whyV or T.chunkProblem (vst3Chunk)
    T.check (problemV == nil and T.programList (vst3Chunk) == vst3List,
             "VST3: the program list saved after reopening is the one in the session, byte for byte (program "
             .. T.reloadSlot .. " \"" .. T.reloadNames.vst3 .. "\")",
             problemV or firstDifference (T.programList (vst3Chunk), vst3List))

    local lv2Chunk, whyL = T.readLv2Chunk (sessionDir)
    local problemL = whyL or T.chunkProblem (lv2Chunk)
    T.check (problemL == nil and T.programList (lv2Chunk) == lv2List,
             "LV2: the program list saved after reopening is the one in the session, byte for byte (program "
             .. T.reloadSlot .. " \"" .. T.reloadNames.lv2:gsub ("%s+$", "") .. "\")",
             problemL or firstDifference (T.programList (lv2Chunk), lv2List))

    -- What the panel showed came back with the project and was saved again.
    for _, c in ipairs ({ { "VST3", vst3Chunk, vst3Saved, problemV }, { "LV2", lv2Chunk, lv2Saved, problemL } }) do
        local format, chunk, saved, problem = c[1], c[2], c[3], c[4]
        if problem == nil then
            local slotNow, editNow = T.editPart (chunk)
            local slotThen, editThen = T.editPart (saved)
            T.check (slotNow == slotThen and editNow == editThen and editNow:byte (T.cutoffByte + 1) == T.cutoffSet,
                     format .. ": the edit buffer (LPF CUTOFF " .. T.cutoffSet .. ") and host slot " .. tostring (slotThen)
                     .. " came back and were saved again",
                     string.format ("slot %s, LPF CUTOFF %s", tostring (slotNow), tostring (editNow:byte (T.cutoffByte + 1))))
        end
    end
end

local ok, err = pcall (main)
T.check (ok, "reload script ran to its end", tostring (err))
if Session then close_session() end
T.finish ("reload")
