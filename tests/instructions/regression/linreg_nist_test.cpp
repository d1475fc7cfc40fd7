// LINREG on two NIST StRD linear regression sets (Longley.dat and
// Filip.dat, data and certified values as NIST publishes them): the
// coefficients and standard errors must match the certified values, Filip
// with its ten powers of x made by SET and no column dropped. STWISE with
// every Longley regressor forced must match them too.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

using testsupport::TaggedNumbers;

// Rows of the tables stand in the order of the regressor card, the constant first, so row i
// belongs to %BETA(i+1) and %STDERRS(i+1).
struct Certified {
  double estimate;
  double stdError;
};

// NIST StRD Longley.dat: y first, then the regressors.
const char kLongleyData[] =
    "60323 83.0 234289 2356 1590 107608 1947\n"
    "61122 88.5 259426 2325 1456 108632 1948\n"
    "60171 88.2 258054 3682 1616 109773 1949\n"
    "61187 89.5 284599 3351 1650 110929 1950\n"
    "63221 96.2 328975 2099 3099 112075 1951\n"
    "63639 98.1 346999 1932 3594 113270 1952\n"
    "64989 99.0 365385 1870 3547 115094 1953\n"
    "63761 100.0 363112 3578 3350 116219 1954\n"
    "66019 101.2 397469 2904 3048 117388 1955\n"
    "67857 104.6 419180 2822 2857 118734 1956\n"
    "68169 108.4 442769 2936 2798 120445 1957\n"
    "66513 110.8 444546 4681 2637 121950 1958\n"
    "68655 112.6 482704 3813 2552 123366 1959\n"
    "69564 114.2 502601 3931 2514 125368 1960\n"
    "69331 115.7 518173 4806 2572 127852 1961\n"
    "70551 116.9 554894 4007 2827 130081 1962\n";
// The estimates run from millions down to hundredths, so one fixed number of decimals would leave
// very different numbers of significant digits; ScaledDisplays evens this out.
const Certified kLongleyCertified[] = {
    {-3482258.63459582, 890420.383607373},
    {15.0618722713733, 84.9149257747669},
    {-0.358191792925910E-01, 0.334910077722432E-01},
    {-2.02022980381683, 0.488399681651699},
    {-1.03322686717359, 0.214274163161675},
    {-0.511041056535807E-01, 0.226073200069370},
    {1829.15146461355, 455.478499142212},
};

// NIST StRD Filip.dat: y first, then the regressors.
const char kFilipData[] =
    "0.8116 -6.860120914\n"
    "0.9072 -4.324130045\n"
    "0.9052 -4.358625055\n"
    "0.9039 -4.358426747\n"
    "0.8053 -6.955852379\n"
    "0.8377 -6.661145254\n"
    "0.8667 -6.355462942\n"
    "0.8809 -6.118102026\n"
    "0.7975 -7.115148017\n"
    "0.8162 -6.815308569\n"
    "0.8515 -6.519993057\n"
    "0.8766 -6.204119983\n"
    "0.8885 -5.853871964\n"
    "0.8859 -6.109523091\n"
    "0.8959 -5.79832982\n"
    "0.8913 -5.482672118\n"
    "0.8959 -5.171791386\n"
    "0.8971 -4.851705903\n"
    "0.9021 -4.517126416\n"
    "0.909 -4.143573228\n"
    "0.9139 -3.709075441\n"
    "0.9199 -3.499489089\n"
    "0.8692 -6.300769497\n"
    "0.8872 -5.953504836\n"
    "0.89 -5.642065153\n"
    "0.891 -5.031376979\n"
    "0.8977 -4.680685696\n"
    "0.9035 -4.329846955\n"
    "0.9078 -3.928486195\n"
    "0.7675 -8.56735134\n"
    "0.7705 -8.363211311\n"
    "0.7713 -8.107682739\n"
    "0.7736 -7.823908741\n"
    "0.7775 -7.522878745\n"
    "0.7841 -7.218819279\n"
    "0.7971 -6.920818754\n"
    "0.8329 -6.628932138\n"
    "0.8641 -6.323946875\n"
    "0.8804 -5.991399828\n"
    "0.7668 -8.781464495\n"
    "0.7633 -8.663140179\n"
    "0.7678 -8.473531488\n"
    "0.7697 -8.247337057\n"
    "0.77 -7.971428747\n"
    "0.7749 -7.676129393\n"
    "0.7796 -7.352812702\n"
    "0.7897 -7.072065318\n"
    "0.8131 -6.774174009\n"
    "0.8498 -6.478861916\n"
    "0.8741 -6.159517513\n"
    "0.8061 -6.835647144\n"
    "0.846 -6.53165267\n"
    "0.8751 -6.224098421\n"
    "0.8856 -5.910094889\n"
    "0.8919 -5.598599459\n"
    "0.8934 -5.290645224\n"
    "0.894 -4.974284616\n"
    "0.8957 -4.64454848\n"
    "0.9047 -4.290560426\n"
    "0.9129 -3.885055584\n"
    "0.9209 -3.408378962\n"
    "0.9219 -3.13200249\n"
    "0.7739 -8.726767166\n"
    "0.7681 -8.66695597\n"
    "0.7665 -8.511026475\n"
    "0.7703 -8.165388579\n"
    "0.7702 -7.886056648\n"
    "0.7761 -7.588043762\n"
    "0.7809 -7.283412422\n"
    "0.7961 -6.995678626\n"
    "0.8253 -6.691862621\n"
    "0.8602 -6.392544977\n"
    "0.8809 -6.067374056\n"
    "0.8301 -6.684029655\n"
    "0.8664 -6.378719832\n"
    "0.8834 -6.065855188\n"
    "0.8898 -5.752272167\n"
    "0.8964 -5.132414673\n"
    "0.8963 -4.811352704\n"
    "0.9074 -4.098269308\n"
    "0.9119 -3.66174277\n"
    "0.9228 -3.2644011\n";
// Row i belongs to the i-th power of x. The last estimate, about 4.03E-05, would keep only some 12
// significant digits in sixteen decimals if it were printed unscaled.
const Certified kFilipCertified[] = {
    {-1467.48961422980, 298.084530995537},
    {-2772.17959193342, 559.779865474950},
    {-2316.37108160893, 466.477572127796},
    {-1127.97394098372, 227.204274477751},
    {-354.478233703349, 71.6478660875927},
    {-75.1242017393757, 15.2897178747400},
    {-10.8753180355343, 2.23691159816033},
    {-1.06221498588947, 0.221624321934227},
    {-0.670191154593408E-01, 0.142363763154724E-01},
    {-0.246781078275479E-02, 0.535617408889821E-03},
    {-0.402962525080404E-04, 0.896632837373868E-05},
};

// Prints every coefficient and standard error scaled near 1, so that the
// sixteen decimals of the picture keep all their digits.
std::string ScaledDisplays(const Certified* c, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    // The exponent brings the value to between 1 and 10 in size. For -3482258.6 the logarithm is
    // about 6.54, its floor 6 and sb -6, so -3.48 is printed; for -0.0358 the floor is -2 and sb
    // 2, which gives -3.58. A certified value of 0 has no logarithm and cannot be used here.
    const int sb = -static_cast<int>(std::floor(std::log10(std::fabs(c[i].estimate))));
    const int ss = -static_cast<int>(std::floor(std::log10(std::fabs(c[i].stdError))));
    // The power of ten is written into the program as text and comes from the certified value, not
    // from the fit. ExpectCertified can therefore undo it without reading it back, and a wrong fit
    // still shows as a wrong number.
    text += "DISPLAY \"b\" *.################ %BETA(" + std::to_string(i + 1) + ")*1.0e" + std::to_string(sb) +
            " %STDERRS(" + std::to_string(i + 1) + ")*1.0e" + std::to_string(ss) + "\n";
  }
  return text;
}

// Expects the output of ScaledDisplays called with the same table and n: two numbers per line,
// coefficient before standard error, all under the tag b.
void ExpectCertified(const std::string& output, const Certified* c, int n, double tolerance) {
  const std::vector<double> got = TaggedNumbers(output, "b");
  // ASSERT is needed here because the loop indexes up to 2n - 1; a short list would be read past
  // its end.
  ASSERT_EQ(got.size(), static_cast<std::size_t>(2 * n)) << output;
  for (int i = 0; i < n; ++i) {
    // Multiplying by ten to the same floor takes the scaling back, for example -3.48 times 1e6.
    // The tolerance is relative, so it asks for the same number of digits from large and small
    // coefficients.
    const double b = got[2 * i] * std::pow(10.0, std::floor(std::log10(std::fabs(c[i].estimate))));
    const double s = got[2 * i + 1] * std::pow(10.0, std::floor(std::log10(std::fabs(c[i].stdError))));
    EXPECT_NEAR(b, c[i].estimate, tolerance * std::fabs(c[i].estimate)) << "B" << i << "\n" << output;
    EXPECT_NEAR(s, c[i].stdError, tolerance * std::fabs(c[i].stdError)) << "SE" << i << "\n" << output;
  }
}

// Seven coefficients on 16 rows leave 9 degrees of freedom. That count is compared first, because
// a regressor dropped as collinear would change it and explain any mismatch in the values.
TEST(LinregNistTest, LongleyMatchesTheCertifiedValuesToTwelveDigits) {
  testsupport::ProgramFolder folder;
  folder.Write("longley.txt", kLongleyData);
  const testsupport::ProgramResult r = folder.Run(
      "ALLOCATE 16\n"
      "OPEN DATA longley.txt\n"
      "DATA(FORMAT=FREE,ORG=OBS) 1 16 y x1 x2 x3 x4 x5 x6\n"
      "LINREG(NOPRINT) y\n"
      "# CONSTANT x1 x2 x3 x4 x5 x6\n"
      "DISPLAY \"ndf\" %NDF\n" +
      ScaledDisplays(kLongleyCertified, 7));
  ASSERT_EQ(r.status, 0) << r.errors << r.output;
  EXPECT_EQ(TaggedNumbers(r.output, "ndf"), std::vector<double>{9}) << r.output;
  ExpectCertified(r.output, kLongleyCertified, 7, 1e-12);
}

// STWISE with every regressor forced keeps them all; its final model must
// be solved as accurately as LINREG's.
TEST(LinregNistTest, StwiseWithEveryRegressorForcedMatchesLongleyToTwelveDigits) {
  // FORCE=7 covers the constant and the six regressors, so the final model is the full one and the
  // LINREG table applies unchanged, in the same order. The 9 degrees of freedom confirm that none
  // was left out.
  testsupport::ProgramFolder folder;
  folder.Write("longley.txt", kLongleyData);
  const testsupport::ProgramResult r = folder.Run(
      "ALLOCATE 16\n"
      "OPEN DATA longley.txt\n"
      "DATA(FORMAT=FREE,ORG=OBS) 1 16 y x1 x2 x3 x4 x5 x6\n"
      "STWISE(NOPRINT,FORCE=7) y\n"
      "# CONSTANT x1 x2 x3 x4 x5 x6\n"
      "DISPLAY \"ndf\" %NDF\n" +
      ScaledDisplays(kLongleyCertified, 7));
  ASSERT_EQ(r.status, 0) << r.errors << r.output;
  EXPECT_EQ(TaggedNumbers(r.output, "ndf"), std::vector<double>{9}) << r.output;
  ExpectCertified(r.output, kLongleyCertified, 7, 1e-12);
}

// The ten powers of x are nearly collinear, which costs digits in any double solution; hence 1e-7
// here against 1e-12 for Longley. Eleven coefficients on 82 rows leave 71 degrees of freedom, and
// a dropped power would raise that number.
TEST(LinregNistTest, FilipKeepsEveryPowerAndMatchesTheCertifiedValuesToSevenDigits) {
  testsupport::ProgramFolder folder;
  folder.Write("filip.txt", kFilipData);
  std::string program =
      "ALLOCATE 82\n"
      "OPEN DATA filip.txt\n"
      "DATA(FORMAT=FREE,ORG=OBS) 1 82 y x\n";
  // The card is built beside the SET statements so that both use the same names. It starts with x
  // itself as the first power, and the loop adds x2 to x10.
  std::string card = "# CONSTANT x";
  for (int p = 2; p <= 10; ++p) {
    program += "SET x" + std::to_string(p) + " = x**" + std::to_string(p) + "\n";
    card += " x" + std::to_string(p);
  }
  // The SET lines have to run before LINREG, and the card must come directly after the LINREG line
  // it belongs to, so the pieces are joined only now.
  program += "LINREG(NOPRINT) y\n" + card + "\nDISPLAY \"ndf\" %NDF\n" + ScaledDisplays(kFilipCertified, 11);
  const testsupport::ProgramResult r = folder.Run(program);
  ASSERT_EQ(r.status, 0) << r.errors << r.output;
  EXPECT_EQ(TaggedNumbers(r.output, "ndf"), std::vector<double>{71}) << r.output;
  ExpectCertified(r.output, kFilipCertified, 11, 1e-7);
}

}  // namespace
