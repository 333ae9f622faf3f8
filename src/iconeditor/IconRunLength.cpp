/*
 * Expands and produces the token stream described in the header: decode() stops once the requested
 * output size is reached, and compress() groups each stretch of equal bytes into one token.
 */
#include "iconeditor/IconRunLength.h"

namespace IconRunLength {

Decoded decode(const QByteArray &data, int offset, int outputSize)
{
    Decoded result;
    if (offset < 0 || outputSize <= 0)
        return result;
    const int size = data.size();
    int b = offset;
    while (b < size && result.output.size() < outputSize) {
        result.lastTokenOffset = b;
        const char x = data[b];
        const bool pairFollows = b + 1 < size && data[b + 1] == x;
        if (!pairFollows) {
            result.output.append(x);
            result.consumed += 1;
            b += 1;
            continue;
        }
        int count = 2; // a pair cut off before its count byte stands for itself
        int tokenLength = 2;
        if (b + 2 < size) {
            const int c = static_cast<signed char>(data[b + 2]);
            // Example: data 41 41 03 42 read from offset 0 with outputSize 10 gives count 5, so
            // AAAAA, then the literal B, for output AAAAAB, consumed 4 and lastTokenOffset 3. A
            // count byte FF (-1) gives one byte and FE (-2) gives none.
            count = c >= -1 ? c + 2 : 0;
            tokenLength = 3;
        }
        // A run longer than the space left is cut to fit, but its whole token still counts as
        // consumed.
        const int room = outputSize - result.output.size();
        result.output.append(QByteArray(qMin(count, room), x));
        result.consumed += tokenLength;
        b += tokenLength;
    }
    return result;
}

QByteArray compress(const QByteArray &plain)
{
    QByteArray out;
    // The reserve is only a starting size: a run of two bytes takes three, so the output can
    // outgrow it.
    out.reserve(plain.size());
    const int size = plain.size();
    int i = 0;
    while (i < size) {
        const char x = plain[i];
        int run = 1;
        // Example: AAAB gives a run of 3, written as 41 41 01, then the literal B. 130 equal bytes
        // become one run of 129 followed by a single literal.
        while (i + run < size && run < maxRun && plain[i + run] == x)
            ++run;
        if (run == 1) {
            out.append(x);
        } else {
            out.append(x);
            out.append(x);
            out.append(static_cast<char>(run - 2));
        }
        i += run;
    }
    return out;
}

}
