
 Money  
 Monthly Data From 1995:02 To 1995:07
   M1, seasonally adjusted  

   Billions of dollars
  a third line not kept
==========================
   1995:01                       1.5        2.25  3
   1995:05   NA        -4e2       7


 RATE
 Q Data From 2001:4 To 2002:1
==========
  2001:01      5 6
