COMPUTE a = 1
DO i = 1,10,0
  COMPUTE a = a + 1
END
