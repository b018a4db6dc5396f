#include "platform/number_format.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kSignificantDigits = 18;

// |x| as 18 significant decimal digits d0.d1...d17 x 10^exponent, rounded
// half up from the exact binary value.
struct Decimal18 {
  bool negative = false;
  bool zero = true;
  char digits[kSignificantDigits];
  int exponent = 0;
};

// A non-negative integer in base 10^9, least significant limb first, large
// enough for the exact value of any finite Extended: m * 2^k with a 64-bit m
// reaches 4933 digits for the largest k; m * 5^-k reaches about 11500 digits
// for the smallest.
class DecimalInteger {
 public:
  explicit DecimalInteger(std::uint64_t m) {
    while (m != 0) {
      limbs_[count_++] = static_cast<std::uint32_t>(m % kBase);
      m /= kBase;
    }
  }
  void MultiplyBy(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < count_; ++i) {
      const std::uint64_t t = std::uint64_t{limbs_[i]} * factor + carry;
      limbs_[i] = static_cast<std::uint32_t>(t % kBase);
      carry = t / kBase;
    }
    while (carry != 0) {
      limbs_[count_++] = static_cast<std::uint32_t>(carry % kBase);
      carry /= kBase;
    }
  }
  void MultiplyByPowerOfTwo(int k) {
    for (; k > 0; k -= 29) MultiplyBy(std::uint32_t{1} << std::min(k, 29));
  }
  void MultiplyByPowerOfFive(int k) {
    constexpr std::uint32_t kFiveTo13 = 1220703125;
    for (; k >= 13; k -= 13) MultiplyBy(kFiveTo13);
    std::uint32_t rest = 1;
    for (; k > 0; --k) rest *= 5;
    if (rest != 1) MultiplyBy(rest);
  }
  int DigitCount() const {
    int top = 0;
    for (std::uint32_t v = limbs_[count_ - 1]; v != 0; v /= 10) ++top;
    return top + 9 * (count_ - 1);
  }
  // The leading n digits (n <= 27), exactly, without rounding.
  void LeadingDigits(char* out, int n) const {
    char limb[10];
    int written = 0;
    for (int i = count_ - 1; i >= 0 && written < n; --i) {
      int len = 0;
      for (std::uint32_t v = limbs_[i]; len < 9; v /= 10) limb[len++] = static_cast<char>('0' + v % 10);
      int take = 9;
      if (i == count_ - 1) {
        take = 0;
        for (std::uint32_t v = limbs_[i]; v != 0; v /= 10) ++take;
      }
      for (int j = take - 1; j >= 0 && written < n; --j) out[written++] = limb[j];
    }
    while (written < n) out[written++] = '0';
  }

 private:
  static constexpr std::uint64_t kBase = 1000000000;
  std::uint32_t limbs_[1400];
  int count_ = 0;
};

Decimal18 ToDecimal18(Extended x) {
  Decimal18 d;
  std::memset(d.digits, '0', sizeof d.digits);
  if (x == 0) return d;
  d.zero = false;
  d.negative = std::signbit(x);
  int e = 0;
  const Extended f = std::frexp(std::fabs(x), &e);
  // f has at most 64 significant bits, so f * 2^64 is an exact integer.
  const auto m = static_cast<std::uint64_t>(std::ldexp(f, 64));
  const int k = e - 64;
  DecimalInteger n(m);
  int exponent = 0;
  if (k >= 0) {
    n.MultiplyByPowerOfTwo(k);
    exponent = n.DigitCount() - 1;
  } else {
    // m * 2^k = (m * 5^-k) * 10^k
    n.MultiplyByPowerOfFive(-k);
    exponent = n.DigitCount() - 1 + k;
  }
  char lead[kSignificantDigits + 1];
  n.LeadingDigits(lead, kSignificantDigits + 1);
  // Half up on the exact value: only the first dropped digit decides.
  if (lead[kSignificantDigits] >= '5') {
    int i = kSignificantDigits - 1;
    while (i >= 0 && lead[i] == '9') lead[i--] = '0';
    if (i >= 0) {
      ++lead[i];
    } else {
      lead[0] = '1';
      ++exponent;
    }
  }
  std::memcpy(d.digits, lead, kSignificantDigits);
  d.exponent = exponent;
  return d;
}

// The digit of the 18-digit value at the decimal power p (0 beyond it).
char DigitAt(const Decimal18& d, int p) {
  const int index = d.exponent - p;
  return index >= 0 && index < kSignificantDigits ? d.digits[index] : '0';
}

void PadLeft(std::string& out, std::size_t start, int width) {
  const std::size_t len = out.size() - start;
  if (width > 0 && len < static_cast<std::size_t>(width))
    out.insert(start, static_cast<std::size_t>(width) - len, ' ');
}

bool AppendNonFinite(std::string& out, Extended x, int width) {
  if (std::isfinite(x)) return false;
  const std::size_t start = out.size();
  out += std::isnan(x) ? "NaN" : (x > 0 ? "+Inf" : "-Inf");
  PadLeft(out, start, width);
  return true;
}

// Adds one unit at out[last] and carries towards out[first]; out[first] must
// be a spare '0' that absorbs a carry out of the leading digit.
void IncrementDigits(std::string& out, std::size_t first, std::size_t last) {
  std::size_t i = last;
  while (out[i] == '9') {
    out[i] = '0';
    if (i == first) return;
    --i;
  }
  ++out[i];
}

}  // namespace

void AppendFixed(std::string& out, Extended x, int width, int decimals) {
  if (AppendNonFinite(out, x, width)) return;
  decimals = std::max(decimals, 0);
  const Decimal18 d = ToDecimal18(x);
  const int top = d.zero ? 0 : std::max(d.exponent, 0);
  const std::size_t start = out.size();
  out.push_back('0');  // room for a carry out of the leading digit
  for (int p = top; p >= -decimals; --p) out.push_back(DigitAt(d, p));
  if (DigitAt(d, -decimals - 1) >= '5') IncrementDigits(out, start, out.size() - 1);
  // Drop leading zeros of the integer part, keeping one digit before the point.
  std::size_t integerDigits = static_cast<std::size_t>(top) + 2;
  std::size_t zeros = 0;
  while (zeros + 1 < integerDigits && out[start + zeros] == '0') ++zeros;
  out.erase(start, zeros);
  integerDigits -= zeros;
  if (decimals > 0) out.insert(start + integerDigits, 1, '.');
  if (d.negative) out.insert(start, 1, '-');
  PadLeft(out, start, width);
}

std::string FormatTrimmedFixed(Extended x, int mostDecimals, int fewestDecimals) {
  std::string text = FormatFixed(x, 0, mostDecimals);
  const std::size_t point = text.find('.');
  if (point == std::string::npos) return text;
  std::size_t keep = text.size();
  while (keep > point + 1 + static_cast<std::size_t>(fewestDecimals) && text[keep - 1] == '0')
    --keep;
  if (keep == point + 1) keep = point;
  text.resize(keep);
  return text;
}

std::string FormatFixed(Extended x, int width, int decimals) {
  std::string s;
  AppendFixed(s, x, width, decimals);
  return s;
}

void AppendExponent(std::string& out, Extended x, int width) {
  if (AppendNonFinite(out, x, width)) return;
  const int decimals = std::max(width - 9, 1);
  const int shown = decimals + 1;
  const Decimal18 d = ToDecimal18(x);
  int exponent = d.zero ? 0 : d.exponent;
  const std::size_t start = out.size();
  out.push_back('0');  // room for a carry
  for (int i = 0; i < shown; ++i) out.push_back(i < kSignificantDigits ? d.digits[i] : '0');
  if (shown < kSignificantDigits && d.digits[shown] >= '5')
    IncrementDigits(out, start, out.size() - 1);
  if (out[start] == '1') {
    // 9.99...95 rounded up to 10.00...0: one more power of ten.
    out.pop_back();
    ++exponent;
  } else {
    out.erase(start, 1);
  }
  out.insert(start + 1, 1, '.');
  out.insert(start, 1, d.negative ? '-' : ' ');
  out.push_back('E');
  out.push_back(exponent < 0 ? '-' : '+');
  const int magnitude = std::abs(exponent);
  char digits[4] = {static_cast<char>('0' + magnitude / 1000 % 10),
                    static_cast<char>('0' + magnitude / 100 % 10),
                    static_cast<char>('0' + magnitude / 10 % 10),
                    static_cast<char>('0' + magnitude % 10)};
  out.append(digits, 4);
  PadLeft(out, start, width);
}

std::string FormatExponent(Extended x, int width) {
  std::string s;
  AppendExponent(s, x, width);
  return s;
}

void AppendInteger(std::string& out, long long n, int width) {
  const std::size_t start = out.size();
  char buffer[24];
  int len = 0;
  unsigned long long magnitude =
      n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
  do {
    buffer[len++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (n < 0) out.push_back('-');
  while (len > 0) out.push_back(buffer[--len]);
  PadLeft(out, start, width);
}

std::string FormatInteger(long long n, int width) {
  std::string s;
  AppendInteger(s, n, width);
  return s;
}
