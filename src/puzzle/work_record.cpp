// The WorkRecord codec.
#include "puzzle/work_record.h"

namespace oq::puzzle {

using namespace format;

// Translates a WorkRecord to and from its stored bytes field by field, leaving the embedded
// acrostic to its own codec. Both directions use the same offsets, so a changed field must change
// in both; the caller's buffer must hold kWorkSize bytes.
void EncodeWork(const WorkRecord& r, uint8_t* out) {
  EncodeText(r.quoteLine1, out + kQuoteLine1);
  EncodeText(r.quoteLine2, out + kQuoteLine2);
  for (int i = 0; i < 4; ++i) EncodeText(r.layoutLines[i], out + kLayoutLines + i * kLayoutLineSize);
  EncodeAcrostic(r.acrostic, out + kEmbeddedAcrostic);
  EncodeText(r.hiddenPhrase, out + kHiddenPhrase);
  out[kDeleted] = r.deleted;
}

WorkBytes EncodeWork(const WorkRecord& record) {
  WorkBytes bytes{};
  EncodeWork(record, bytes.data());
  return bytes;
}

WorkRecord DecodeWork(const uint8_t* in) {
  WorkRecord r;
  r.quoteLine1 = DecodeText<kQuoteLineLength>(in + kQuoteLine1);
  r.quoteLine2 = DecodeText<kQuoteLineLength>(in + kQuoteLine2);
  for (int i = 0; i < 4; ++i) r.layoutLines[i] = DecodeText<kLayoutLineLength>(in + kLayoutLines + i * kLayoutLineSize);
  r.acrostic = DecodeAcrostic(in + kEmbeddedAcrostic);
  r.hiddenPhrase = DecodeText<kHiddenPhraseLength>(in + kHiddenPhrase);
  r.deleted = in[kDeleted];
  return r;
}

}  // namespace oq::puzzle
