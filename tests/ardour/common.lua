-- Shared by the Ardour session scripts: checks, the two base64 flavours,
-- finding the plug-in's saved state in a session, and reading the host
-- program list out of it.

local M = {}

M.sessionName = "p6vantor"
M.pluginName = "Prophet 6 Vantor"
M.lv2Uri = "https://vantor-audio.com/lv2/prophet6vantor"
M.vst3Track = "P6 VST3"
M.lv2Track = "P6 LV2"

-- The state chunk: header, version, then 100 program records of 1024 bytes.
M.bankHeader = "Ph_6VantorBank"
M.versionText = "Version100"
M.headerSize = 24
M.recordSize = 1024
M.numPrograms = 100
M.programListSize = M.headerSize + M.recordSize * M.numPrograms   -- 102424
-- After the programs: "Ph_6VantorEdit" "Version100", the host slot, the edit buffer.
M.editHeader = "Ph_6VantorEditVersion100"
M.editPartSize = #M.editHeader + 1 + M.recordSize
M.stateSize = M.programListSize + M.editPartSize                  -- 103473
M.nameOffset = 107   -- of a program's name inside its record
M.nameLength = 16

-- LPF CUTOFF: host parameter 21, record byte 19, 0..164.
M.cutoffHost = 21
M.cutoffByte = 19
M.cutoffMax = 164
M.cutoffSet = 100    -- the value the test writes before saving

M.expectedHostNames = {
    [0] = "Program No.", [1] = "PROG VOL", [2] = "PAN SPREAD",
    [3] = "OSC 1 FREQ", [5] = "FINE", [21] = "LPF CUTOFF",
}

-- Names the edited program gets in each format's saved state before the
-- session is reopened; both are exactly 16 characters.
M.reloadSlot = 99
M.reloadNames = { vst3 = "VST3 reloaded 99", lv2 = "LV2 reloaded 99 " }

--------------------------------------------------------------------------------
local passed, failed = 0, 0

function M.check (ok, what, detail)
    if ok then
        passed = passed + 1
        print ("PASS: " .. what)
    else
        failed = failed + 1
        print ("FAIL: " .. what .. (detail and ("  (" .. detail .. ")") or ""))
    end
    return ok
end

function M.note (text)
    print ("NOTE: " .. text)
end

function M.finish (phase)
    print (string.format ("RESULT %s: %d passed, %d failed", phase, passed, failed))
end

function M.sleep (seconds)
    ARDOUR.LuaAPI.usleep (math.floor (seconds * 1000000))
end

-- Polls until f() is true or the time is up; processing and the plug-ins'
-- message threads run in the background meanwhile.
function M.waitFor (seconds, f)
    local steps = math.floor (seconds / 0.05)
    for _ = 1, steps do
        if f() then return true end
        M.sleep (0.05)
    end
    return f()
end

--------------------------------------------------------------------------------
function M.readFile (path)
    local f = io.open (path, "rb")
    if not f then return nil end
    local data = f:read ("a")
    f:close()
    return data
end

function M.writeFile (path, data)
    local f = assert (io.open (path, "wb"))
    f:write (data)
    f:close()
end

--------------------------------------------------------------------------------
-- Standard base64, as Ardour keeps a VST3 plug-in's state in the session XML.
local stdAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"

-- JUCE's MemoryBlock text form, which its LV2 wrapper stores: "<size>." then
-- six bits a character, least significant bits first.
local juceAlphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"

local function reverseTable (alphabet)
    local t = {}
    for i = 1, #alphabet do t[alphabet:byte (i)] = i - 1 end
    return t
end

local stdValue, juceValue = reverseTable (stdAlphabet), reverseTable (juceAlphabet)

function M.base64Decode (text)
    local out, acc, bits = {}, 0, 0
    for i = 1, #text do
        local v = stdValue[text:byte (i)]
        if v then
            acc = ((acc << 6) | v) & 0xffff
            bits = bits + 6
            if bits >= 8 then
                bits = bits - 8
                out[#out + 1] = string.char ((acc >> bits) & 0xff)
            end
        end
    end
    return table.concat (out)
end

function M.base64Encode (data)
    local out = {}
    for i = 1, #data, 3 do
        local a, b, c = data:byte (i, i + 2)
        local n = (a << 16) | ((b or 0) << 8) | (c or 0)
        out[#out + 1] = stdAlphabet:sub ((n >> 18) + 1, (n >> 18) + 1)
        out[#out + 1] = stdAlphabet:sub (((n >> 12) & 63) + 1, ((n >> 12) & 63) + 1)
        out[#out + 1] = b and stdAlphabet:sub (((n >> 6) & 63) + 1, ((n >> 6) & 63) + 1) or "="
        out[#out + 1] = c and stdAlphabet:sub ((n & 63) + 1, (n & 63) + 1) or "="
    end
    return table.concat (out)
end

function M.juceDecode (text)
    local size, body = text:match ("^(%d+)%.(.*)$")
    if not size then return nil end
    size = tonumber (size)
    local out, acc, bits = {}, 0, 0
    for i = 1, #body do
        local v = juceValue[body:byte (i)]
        if v then
            acc = acc | (v << bits)
            bits = bits + 6
            while bits >= 8 and #out < size do
                out[#out + 1] = string.char (acc & 0xff)
                acc = acc >> 8
                bits = bits - 8
            end
        end
    end
    if #out ~= size then return nil end
    return table.concat (out)
end

function M.juceEncode (data)
    local out, acc, bits = {}, 0, 0
    for i = 1, #data do
        acc = acc | (data:byte (i) << bits)
        bits = bits + 8
        while bits >= 6 do
            local v = acc & 63
            out[#out + 1] = juceAlphabet:sub (v + 1, v + 1)
            acc = acc >> 6
            bits = bits - 6
        end
    end
    if bits > 0 then
        out[#out + 1] = juceAlphabet:sub ((acc & 63) + 1, (acc & 63) + 1)
    end
    return tostring (#data) .. "." .. table.concat (out)
end

--------------------------------------------------------------------------------
-- The host program list inside a plug-in state chunk.

function M.chunkProblem (chunk)
    if not chunk then return "no chunk" end
    if #chunk < M.stateSize then return "only " .. #chunk .. " bytes" end
    if chunk:sub (1, #M.bankHeader) ~= M.bankHeader then return "header is " .. string.format ("%q", chunk:sub (1, 14)) end
    if chunk:sub (#M.bankHeader + 1, M.headerSize) ~= M.versionText then return "no version text" end
    if chunk:sub (M.programListSize + 1, M.programListSize + #M.editHeader) ~= M.editHeader then return "no edit buffer part" end
    return nil
end

-- The edit buffer saved after the programs: its host slot and its record.
function M.editPart (chunk)
    local at = M.programListSize + #M.editHeader
    return chunk:byte (at + 1), chunk:sub (at + 2, at + 1 + M.recordSize)
end

function M.record (chunk, slot)
    local start = M.headerSize + slot * M.recordSize + 1
    return chunk:sub (start, start + M.recordSize - 1)
end

function M.programName (chunk, slot)
    local start = M.headerSize + slot * M.recordSize + M.nameOffset + 1
    local raw = chunk:sub (start, start + M.nameLength - 1):gsub ("%z", "")
    return (raw:gsub ("%s+$", ""))
end

function M.withProgramName (chunk, slot, name)
    assert (#name == M.nameLength)
    local start = M.headerSize + slot * M.recordSize + M.nameOffset
    return chunk:sub (1, start) .. name .. chunk:sub (start + M.nameLength + 1)
end

function M.programList (chunk)
    return chunk:sub (1, M.programListSize)
end

--------------------------------------------------------------------------------
-- Where Ardour saved each plug-in's state.

function M.sessionFile (dir)
    return dir .. "/" .. M.sessionName .. ".ardour"
end

-- The VST3 state: the session XML holds base64 of a VST3 preset container
-- ("VST3", version, class id, offset of the chunk list); the plug-in's own
-- component state is its "Comp" entry.
function M.findVst3State (xml)
    local tagStart = xml:find ('<Processor [^>]-type="vst3"')
    if not tagStart then return nil, "no VST3 processor in the session file" end
    local b64start, b64end, b64 = xml:find ("<chunk>([^<]*)</chunk>", tagStart)
    if not b64 then return nil, "no <chunk> after the VST3 processor" end
    return { xmlFrom = b64start, xmlTo = b64end, blob = M.base64Decode (b64) }
end

function M.vst3Component (blob)
    if #blob < 48 or blob:sub (1, 4) ~= "VST3" then return nil, "no VST3 container" end
    local listOffset = string.unpack ("<i8", blob, 41)
    if blob:sub (listOffset + 1, listOffset + 4) ~= "List" then return nil, "no chunk list" end
    local count = string.unpack ("<i4", blob, listOffset + 5)
    for i = 0, count - 1 do
        local entry = listOffset + 8 + 20 * i
        local id = blob:sub (entry + 1, entry + 4)
        local offset, size = string.unpack ("<i8<i8", blob, entry + 5)
        if id == "Comp" then
            return blob:sub (offset + 1, offset + size), nil, offset
        end
    end
    return nil, "no Comp entry"
end

-- The LV2 state: Ardour writes each plug-in's state into
-- plugins/<processor id>/<state dir>/state.ttl; JUCE's wrapper keeps the
-- chunk there as one string property.
function M.findLv2StateFile (dir, xml)
    local tagStart, tagEnd, tag = xml:find ('(<Processor [^>]-type="lv2"[^>]*>)')
    while tag and not tag:find ('unique-id="' .. M.lv2Uri .. '"', 1, true) do
        tagStart, tagEnd, tag = xml:find ('(<Processor [^>]-type="lv2"[^>]*>)', tagEnd)
    end
    if not tag then return nil, "no LV2 processor of ours in the session file" end
    local id = tag:match ('id="(%d+)"')
    local stateDir = xml:match ('<lv2 [^>]-state%-dir="([^"]+)"', tagEnd)
    if not id or not stateDir then return nil, "no state dir for the LV2 processor" end
    return dir .. "/plugins/" .. id .. "/" .. stateDir .. "/state.ttl"
end

function M.lv2StateString (ttl)
    local key = "<" .. M.lv2Uri .. ":StateString>"
    local at = ttl:find (key, 1, true)
    if not at then return nil end
    local from, to, text = ttl:find ('"""(.-)"""', at)
    if not text then from, to, text = ttl:find ('"([^"]*)"', at) end
    return text, from, to
end

function M.readLv2Chunk (dir)
    local xml = M.readFile (M.sessionFile (dir))
    if not xml then return nil, "no session file" end
    local path, why = M.findLv2StateFile (dir, xml)
    if not path then return nil, why end
    local ttl = M.readFile (path)
    if not ttl then return nil, "cannot read " .. path end
    local text = M.lv2StateString (ttl)
    if not text then return nil, "no StateString in " .. path end
    local chunk = M.juceDecode (text)
    if not chunk then return nil, "StateString does not decode" end
    return chunk, nil, path
end

function M.readVst3Chunk (dir)
    local xml = M.readFile (M.sessionFile (dir))
    if not xml then return nil, "no session file" end
    local state, why = M.findVst3State (xml)
    if not state then return nil, why end
    local comp, why2 = M.vst3Component (state.blob)
    if not comp then return nil, why2 end
    return comp
end

--------------------------------------------------------------------------------
-- Ardour objects.

function M.plugin (route)
    if route == nil or route:isnil() then return nil end
    local proc = route:nth_plugin (0)
    if proc:isnil() then return nil end
    return proc
end

-- The property control of an LV2 host parameter ("hostparam_NN").
function M.lv2Control (proc, hostIndex)
    local auto = proc:to_automatable()
    local suffix = string.format (":hostparam_%02d", hostIndex)
    for p in auto:all_automatable_params():iter() do
        local c = auto:automation_control (p, false)
        if not c:isnil() and c:name():sub (-#suffix) == suffix then return c end
    end
    return nil
end

function M.lv2ControlNames (proc)
    local names = {}
    local auto = proc:to_automatable()
    for p in auto:all_automatable_params():iter() do
        local c = auto:automation_control (p, false)
        local n = (not c:isnil()) and c:name():match (":hostparam_(%d%d)$")
        if n then names[#names + 1] = tonumber (n) end
    end
    table.sort (names)
    return names
end

function M.vst3Param (proc, hostIndex)
    local ok = false
    return ARDOUR.LuaAPI.get_processor_param (proc, hostIndex, ok)
end

-- MIDI into a track's input, as a controller keyboard would send it.
function M.sendMidi (track, bytes)
    local parser = ARDOUR.RawMidiParser()
    local sent = true
    for _, b in ipairs (bytes) do
        if parser:process_byte (b) then
            sent = track:write_immediate_event (Evoral.EventType.MIDI_EVENT, parser:buffer_size(), parser:midi_buffer()) and sent
        end
    end
    return sent
end

-- The dummy backend is hidden unless asked for; it needs no sound card.
function M.startEngine()
    ARDOUR.config():set_hide_dummy_backend (false)
    local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
    return backend ~= nil and not backend:isnil()
end

return M
