// The record-set file reader: any bytes give a record set or sigap::Error,
// and what it read is written and read back the same.
#include "Fuzz.h"
#include "data/DataPacket.h"
#include "data/Error.h"

namespace sigap::fuzz {
namespace {

// The read must either throw sigap::Error or yield a set. The set is then written, read back and
// written again, and the two writings must be the same bytes. The input itself is never compared
// with a writing, so an input in another encoding or with another spelling of a value still passes
// as long as the writer reaches a fixed point after one round.
void run(const QByteArray& input) {
    RecordSet set;
    try {
        set = datapacket::parse(input, QStringLiteral("fuzz"));
    } catch (const Error&) {
        // Only sigap::Error counts as a refusal. Any other exception leaves run uncaught, and
        // std::terminate then ends the process, which the driver reports as a crash.
        return;
    }
    const QByteArray saved = datapacket::serialize(set);
    RecordSet back;
    try {
        // A set this code wrote itself must always read back, so an Error here is treated as a
        // fault and not as a refusal.
        back = datapacket::parse(saved, QStringLiteral("gravado"));
    } catch (const Error& e) {
        // The reader's message is printed first because fail only prints its own text before
        // aborting.
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        fail("a record set written by us does not read back");
    }
    // The check compares the first and second writings, not the two sets, so every field that
    // serialize emits has to survive the round trip byte for byte.
    if (datapacket::serialize(back) != saved) fail("a record set reads back different");
}

} // namespace

const Target& target() {
    // The target is built once as a function-local static. The first seed has one row using each
    // listed field type plus an empty row. The second uses a UTF-8 declaration, string.uni, fixed
    // with DECIMALS and a CHANGE_LOG. The third declares windows-1252 and puts four non-ASCII
    // bytes in a field of WIDTH 3. The words are spliced in by the driver's mutations.
    static const Target t{
        "fuzz_datapacket",
        run,
        {
            R"(<?xml version="1.0" standalone="yes"?><DATAPACKET Version="2.0"><METADATA><FIELDS>)"
            R"(<FIELD attrname="ARQUIVO" fieldtype="string" required="true" WIDTH="50"/>)"
            R"(<FIELD attrname="LINHA" fieldtype="i4"/><FIELD attrname="DATA" fieldtype="date"/>)"
            R"(<FIELD attrname="HORA" fieldtype="time"/><FIELD attrname="V" fieldtype="r8" SUBTYPE="Money"/>)"
            R"(<FIELD attrname="F" fieldtype="r8"/><FIELD attrname="B" fieldtype="boolean"/>)"
            R"(<FIELD attrname="M" fieldtype="SQLdateTime"/><FIELD attrname="X" fieldtype="bin.hex" SUBTYPE="Binary" WIDTH="8"/>)"
            R"(</FIELDS><PARAMS/></METADATA><ROWDATA>)"
            R"(<ROW RowState="4" ARQUIVO="S&#227;o Jo&#227;o &amp; &lt;x&gt;&#13;&#10;" LINHA="-7" DATA="20110305")"
            R"( HORA="14:30:05120" V="-1234567.8901" F="0.125" B="TRUE" M="20111231T23:59:58007" X="0001FF"/>)"
            R"(<ROW RowState="4"/></ROWDATA></DATAPACKET>)",
            // The host engine's own forms: UTF-8 declared, string.uni, fixed.
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<DATAPACKET "
            "Version=\"2.0\">"
            "<METADATA><FIELDS><FIELD attrname=\"subNomeVereador\" fieldtype=\"string.uni\" "
            "WIDTH=\"160\"/>"
            "<FIELD attrname=\"subTotal\" fieldtype=\"fixed\" DECIMALS=\"2\" WIDTH=\"32\"/>"
            "<FIELD attrname=\"subMesAnoMovimento\" fieldtype=\"date\"/></FIELDS><PARAMS "
            "CHANGE_LOG=\"1 0 4\"/>"
            "</METADATA><ROWDATA><ROW RowState=\"4\" subNomeVereador=\"Jos\xc3\xa9\" "
            "subTotal=\"1.5E+03\""
            " subMesAnoMovimento=\"2011-01-31\"/></ROWDATA></DATAPACKET>",
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?><DATAPACKET><METADATA><FIELDS>"
            "<FIELD attrname=\"a\" fieldtype=\"string\" WIDTH=\"3\"/></FIELDS></METADATA><ROWDATA>"
            "<ROW a=\"\xe9\xe9\xe9\xe9\"/></ROWDATA></DATAPACKET>",
        },
        {"<ROW ",
         "/>",
         "<FIELD attrname=\"",
         "\" fieldtype=\"",
         "string",
         "i2",
         "r8",
         "date",
         "dateTime",
         "SQLdateTime",
         "time",
         "boolean",
         "bin.hex",
         "fixed",
         " WIDTH=\"",
         " SUBTYPE=\"Money\"",
         "&#",
         "&amp;",
         "</ROWDATA>",
         "<ROWDATA>",
         "</DATAPACKET>",
         "\xEF\xBB\xBF",
         "encoding=\"UTF-8\"",
         "E+30",
         "E-31",
         "99999999999999999999"},
    };
    // A reference to the static is returned, so each call gets the same Target.
    return t;
}

} // namespace sigap::fuzz
