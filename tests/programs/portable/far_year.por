 X
 Quarterly Data From 40000:1 To 40000:2
=====
 40000:01 1 2
